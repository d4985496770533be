#pragma once
// The register open on this device (or none) that the cash register screens, the home page, the devices
// screen and the sale watch (the history of registers is cajaHistorialProvider, providers/caja_providers.h).
//
// refresh never throws: its outcome becomes the state, and only the newest one lands (a refresh that a later
// refresh, open or close overtook is dropped). abrir, registrarMovimiento and cerrar throw to the caller and
// then leave the state as it was.
#include "core/state/state.h"
#include "models/caja_model.h"
#include "providers/caja_providers.h"

#include <QCoro/QCoroTask>
#include <QString>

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
    // Bumped by every state a method sets; a refresh lands only when nothing was set after it started.
    quint64 m_generacion = 0;
};

inline const auto cajaControllerProvider = AsyncNotifierProvider<CajaController>().named(QStringLiteral("cajaController"));

