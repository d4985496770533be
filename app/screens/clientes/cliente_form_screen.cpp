#include "screens/clientes/cliente_form_screen.h"

ClienteFormScreen::ClienteFormScreen(std::optional<ClienteModel>, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("ClienteFormScreen"));
}
