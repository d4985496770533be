#pragma once
// The register open on this device (or none) that the cash register screens, the home page, the devices
// screen and the sale watch (the history of registers is cajaHistorialProvider, providers/caja_providers.h).
//
// refresh never throws: its outcome becomes the state, and only the newest one lands (a refresh that a later
// refresh, open or close overtook is dropped). abrir, registrarMovimiento and cerrar throw to the caller and
// then leave the state as it was.
//
// The controller keeps the person's action of each kind of write (core/network/id_de_accion.h): a retry of the
// same write after a failure is the same action, until the register has been read again and shown after it; from
// then on the same values are another action.
#include "core/network/id_de_accion.h"
#include "core/state/state.h"
#include "models/caja_model.h"
#include "providers/caja_providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <array>
#include <optional>

class CajaController : public AsyncNotifier<std::optional<CajaModel>> {
public:
    // CajaRepository::actual().
    QCoro::Task<std::optional<CajaModel>> build(Ref& ref) override;

    // Loading (no previous value), then the register open now, none, or the error.
    QCoro::Task<void> refresh();
    // The opened register at once, then a reload.
    QCoro::Task<void> abrir(qint64 montoInicial);
    // A reload after the movement.
    QCoro::Task<void> registrarMovimiento(qint64 monto, QString nota, QString tipo);
    // No register open (without a reload); gives the closed register.
    QCoro::Task<CajaModel> cerrar(qint64 montoFinalDeclarado);

private:
    // The attempts kept when a read of the register starts; once it is shown, they are behind the person.
    using Intentos = std::array<std::optional<IdDeAccion::Marca>, 3>;
    Intentos intentos() const;
    void releida(const Intentos& antes) const;

    // Bumped by every state a method sets; a refresh lands only when nothing was set after it started.
    quint64 m_generacion = 0;
    IdDeAccion m_apertura;
    IdDeAccion m_movimiento;
    IdDeAccion m_cierre;
};

inline const auto cajaControllerProvider =
    AsyncNotifierProvider<CajaController>().named(QStringLiteral("cajaController"));
