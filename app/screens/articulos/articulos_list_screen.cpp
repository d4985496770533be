#include "screens/articulos/articulos_list_screen.h"

ArticulosListScreen::ArticulosListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("ArticulosListScreen"), QStringLiteral("Artículos"), AppSection::articulos, true}, parent) {}
