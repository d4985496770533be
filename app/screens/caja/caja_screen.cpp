#include "screens/caja/caja_screen.h"

CajaScreen::CajaScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("CajaScreen"), QStringLiteral("Caja"), AppSection::caja, false}, parent) {}
