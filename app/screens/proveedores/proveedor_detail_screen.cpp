#include "screens/proveedores/proveedor_detail_screen.h"

ProveedorDetailScreen::ProveedorDetailScreen(QString, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("ProveedorDetailScreen"));
}
