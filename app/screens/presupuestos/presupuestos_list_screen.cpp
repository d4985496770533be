#include "screens/presupuestos/presupuestos_list_screen.h"

PresupuestosListScreen::PresupuestosListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("PresupuestosListScreen"), QStringLiteral("Presupuestos"), AppSection::presupuestos, true}, parent) {}
