#include "screens/dispositivos/dispositivos_list_screen.h"

DispositivosListScreen::DispositivosListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("DispositivosListScreen"), QStringLiteral("Dispositivos"), std::nullopt, false}, parent) {}
