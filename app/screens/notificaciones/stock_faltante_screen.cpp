#include "screens/notificaciones/stock_faltante_screen.h"

StockFaltanteScreen::StockFaltanteScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("StockFaltanteScreen"), QStringLiteral("Stock faltante"), std::nullopt, false}, parent) {}
