/*
 * Presents a customer as a list row, deriving the subtitle from VAT condition, zone and discount,
 * and keeps its own copy of the model.
 */
#include "screens/clientes/cliente_list_item.h"

#include <utility>

// The base takes what it needs from the parameter first; only then is it moved into m_cliente.
ClienteListItem::ClienteListItem(ClienteModel cliente, std::function<void()> onTap, QWidget* parent)
    : FilaDeTercero(cliente.nombre, subtituloDe(cliente), cliente.activo, std::move(onTap), parent),
      m_cliente(std::move(cliente)) {
    setObjectName(QStringLiteral("ClienteListItem"));
}

QString ClienteListItem::etiquetaDeCondicion(const QString& codigo) {
    for (const CondicionIvaCliente& c : CondicionIvaCliente::todas())
        if (c.codigo == codigo) return c.etiqueta;
    return codigo;
}

QString ClienteListItem::subtituloDe(const ClienteModel& c) {
    // A missing zone or a discount of 0 contributes an empty text; a discount of 10 gives "10%
    // desc.".
    return unirPartes(
        {etiquetaDeCondicion(c.condicionIva), c.zona.value_or(QString()),
         c.porcentajeDescuento > 0 ? QString::number(c.porcentajeDescuento) + QStringLiteral("% desc.") : QString()});
}
