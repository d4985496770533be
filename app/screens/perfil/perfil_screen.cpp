#include "screens/perfil/perfil_screen.h"

PerfilScreen::PerfilScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("PerfilScreen"), QStringLiteral("Perfil"), AppSection::perfil, false}, parent) {}
