#include "screens/presupuestos/presupuesto_detail_screen.h"

PresupuestoDetailScreen::PresupuestoDetailScreen(QString, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("PresupuestoDetailScreen"));
}
