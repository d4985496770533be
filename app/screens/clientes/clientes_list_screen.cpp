#include "screens/clientes/clientes_list_screen.h"

ClientesListScreen::ClientesListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("ClientesListScreen"), QStringLiteral("Clientes"), AppSection::clientes, true}, parent) {}
