#include "screens/clientes/cliente_detail_screen.h"

ClienteDetailScreen::ClienteDetailScreen(QString, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("ClienteDetailScreen"));
}
