#include "screens/veterinaria/pacientes_screen.h"

PacientesScreen::PacientesScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("PacientesScreen"), QStringLiteral("Pacientes"), AppSection::pacientes, false}, parent) {}
