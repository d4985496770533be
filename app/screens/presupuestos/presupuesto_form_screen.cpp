#include "screens/presupuestos/presupuesto_form_screen.h"

PresupuestoFormScreen::PresupuestoFormScreen(std::optional<PresupuestoModel>, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("PresupuestoFormScreen"));
}
