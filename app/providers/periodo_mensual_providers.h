#pragma once
// The month shown by the commission and sales reports: a local date on its first day, starting at the current
// month of the clock below (tests give a fake one).
#include "core/platform/clock.h"
#include "core/state/state.h"
#include "models/reporte_fila_model.h"

#include <QDate>

#include <memory>

inline const auto periodoClockProvider = Provider<Clock>([](Ref&) {
    return std::shared_ptr<Clock>(&SystemClock::instance(), [](Clock*) {});
}).named(QStringLiteral("periodoClock"));

class MesNotifier : public Notifier<QDate> {
public:
    QDate build(Ref& ref) override { return primerDiaDelMes(ref.read(periodoClockProvider).nowLocal().date()); }

    void anterior() { setState(state().addMonths(-1)); }
    void siguiente() { setState(state().addMonths(1)); }
};
