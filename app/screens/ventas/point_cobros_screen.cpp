#include "screens/ventas/point_cobros_screen.h"

PointCobrosScreen::PointCobrosScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("PointCobrosScreen"), QStringLiteral("Cobros con Point"), AppSection::ventas, false}, parent) {}
