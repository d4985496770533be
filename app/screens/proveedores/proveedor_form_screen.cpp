#include "screens/proveedores/proveedor_form_screen.h"

ProveedorFormScreen::ProveedorFormScreen(std::optional<ProveedorModel>, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("ProveedorFormScreen"));
}
