#include "screens/pos/pos_screen.h"

PosScreen::PosScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("PosScreen"), QStringLiteral("Nueva Venta"), AppSection::nuevaVenta, false}, parent) {}
