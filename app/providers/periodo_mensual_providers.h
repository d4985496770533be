#pragma once
// The month shown by the commission and sales reports: a local date on its first day, starting at the current
// month of the application's clock (tests give a fake one).
#include "core/state/state.h"
#include "models/reporte_fila_model.h"
#include "providers/base/plataforma_providers.h"

#include <QDate>

class MesNotifier : public Notifier<QDate> {
public:
    QDate build(Ref& ref) override { return primerDiaDelMes(ref.read(relojProvider).nowLocal().date()); }

    void anterior() { setState(state().addMonths(-1)); }
    void siguiente() { setState(state().addMonths(1)); }
};
