#pragma once
// The ARCA link over the session's REST client: its repository, the short status of the sale screens and
// the configuration of the set-up screen. Both holders are kept until invalidated (the set-up screen
// invalidates both after a change).
#include "core/async/valor_o_si_falla.h"
#include "core/state/state.h"
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/arca_repository.h"
#include "services/arca_api_service.h"

#include <QCoro/QCoroTask>

#include <optional>

inline const auto arcaRepositoryProvider =
    Provider<ArcaRepository>([](Ref& ref) {
        return ArcaRepository(ArcaApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("arcaRepository"));

// Never an error: a status that cannot be read (no answer, an error answer, a malformed one) is the default,
// not active, so every sale screen then counts invoicing as off.
inline const auto arcaEstadoProvider =
    FutureProvider<ArcaEstado>([](Ref& ref) -> QCoro::Task<ArcaEstado> {
        co_return co_await valorOSiFalla(
            [&] { return delRepositorio(ref, arcaRepositoryProvider, &ArcaRepository::estado); }, ArcaEstado{});
    }).named(QStringLiteral("arcaEstado"));

// None while the business has no configuration; a failure stays as the provider's error.
inline const auto arcaConfiguracionProvider =
    FutureProvider<std::optional<ArcaConfiguracionModel>>([](Ref& ref) {
        return delRepositorio(ref, arcaRepositoryProvider, &ArcaRepository::configuracion);
    }).named(QStringLiteral("arcaConfiguracion"));
