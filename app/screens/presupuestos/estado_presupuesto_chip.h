#pragma once
// The state of a quote as a chip: voided, converted, accepted or rejected by the customer, expired, in force.
#include "models/presupuesto_model.h"

#include <QColor>
#include <QWidget>

class EstadoPresupuestoChip : public QWidget {
    Q_OBJECT
public:
    EstadoPresupuestoChip(const PresupuestoModel& presupuesto, bool compacto, QWidget* parent = nullptr);

    static QColor colorDe(const PresupuestoModel& presupuesto);
};
