#include "screens/empleados/empleados_list_screen.h"

EmpleadosListScreen::EmpleadosListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("EmpleadosListScreen"), QStringLiteral("Empleados"), AppSection::empleados, false}, parent) {}
