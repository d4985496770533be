#pragma once
// The ids of the sale being charged at the point of sale, kept beside the cart for the application's life: the
// sale id sent with every attempt (so a retried registration is the same sale for the backend) and the Point
// order of a card already charged (so the terminal is never charged twice). They outlive the point of sale:
// leaving it after an approved charge and a failed registration and coming back goes on with the same sale.
//
// A registered sale (online or kept offline) empties the cart and forgets both, also while the point of sale is
// closed; so does emptying the cart with CartNotifier::vaciar. Removing lines one by one keeps them.
#include "core/state/state.h"

#include <QString>

#include <optional>

struct VentaEnCurso {
    std::optional<QString> ventaId;    // a random UUID (version 4), made at the first checkout
    std::optional<QString> mpOrderId;  // an approved payment intent's id, or "manual"

    bool operator==(const VentaEnCurso&) const = default;
};

class VentaEnCursoNotifier : public Notifier<VentaEnCurso> {
public:
    // Nothing held; listens to the sale controller for as long as it lives.
    VentaEnCurso build(Ref& ref) override;

    // The held sale id, made and kept first when there is none.
    QString ventaIdParaCobrar();
    void guardarMpOrderId(const QString& mpOrderId);
    void olvidar();
};

inline const auto ventaEnCursoProvider = NotifierProvider<VentaEnCursoNotifier>().named(QStringLiteral("ventaEnCurso"));
