#include "screens/veterinaria/vacunas_screen.h"

VacunasScreen::VacunasScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("VacunasScreen"), QStringLiteral("Vacunas"), AppSection::vacunas, false}, parent) {}
