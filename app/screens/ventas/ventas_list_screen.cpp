#include "screens/ventas/ventas_list_screen.h"

VentasListScreen::VentasListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("VentasListScreen"), QStringLiteral("Ventas"), AppSection::ventas, true}, parent) {}
