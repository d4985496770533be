#include "screens/presupuestos/estado_presupuesto_chip.h"

EstadoPresupuestoChip::EstadoPresupuestoChip(const PresupuestoModel&, bool, QWidget* parent)
    : QWidget(parent) {}

QColor EstadoPresupuestoChip::colorDe(const PresupuestoModel&) {
    return {};
}
