#pragma once
// One quote: its customer notice, lines, totals and actions.
#include "core/navigation/screen.h"
#include <QString>

class PresupuestoDetailScreen : public Screen {
    Q_OBJECT
public:
    explicit PresupuestoDetailScreen(QString presupuestoId, QWidget* parent = nullptr);
};
