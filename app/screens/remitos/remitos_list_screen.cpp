#include "screens/remitos/remitos_list_screen.h"

RemitosListScreen::RemitosListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("RemitosListScreen"), QStringLiteral("Remitos"), AppSection::remitos, true}, parent) {}
