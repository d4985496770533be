#include "screens/arca/arca_screen.h"

ArcaScreen::ArcaScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("ArcaScreen"), QStringLiteral("Factura electrónica (ARCA)"), std::nullopt, false},
                      parent) {}
