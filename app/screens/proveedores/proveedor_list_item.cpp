/*
 * Builds a supplier's row on the shared third-party row; the base class reads the parameter first,
 * and only then is it moved into the member.
 */
#include "screens/proveedores/proveedor_list_item.h"

#include <utility>

ProveedorListItem::ProveedorListItem(ProveedorModel proveedor, std::function<void()> onTap, QWidget* parent)
    : FilaDeTercero(proveedor.nombre, subtituloDe(proveedor), proveedor.activo, std::move(onTap), parent),
      m_proveedor(std::move(proveedor)) {
    setObjectName(QStringLiteral("ProveedorListItem"));
}

QString ProveedorListItem::subtituloDe(const ProveedorModel& p) {
    return unirPartes({p.cuit.value_or(QString()), p.telefono.value_or(QString())});
}
