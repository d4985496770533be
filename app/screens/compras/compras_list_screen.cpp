#include "screens/compras/compras_list_screen.h"

ComprasListScreen::ComprasListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("ComprasListScreen"), QStringLiteral("Compras"), AppSection::compras, true}, parent) {}
