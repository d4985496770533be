#include "screens/proveedores/proveedores_list_screen.h"

ProveedoresListScreen::ProveedoresListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("ProveedoresListScreen"), QStringLiteral("Proveedores"), AppSection::proveedores, true}, parent) {}
