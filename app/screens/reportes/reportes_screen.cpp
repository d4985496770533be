#include "screens/reportes/reportes_screen.h"

ReportesScreen::ReportesScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("ReportesScreen"), QStringLiteral("Reportes"), AppSection::reportes, false}, parent) {}
