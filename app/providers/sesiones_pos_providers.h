#pragma once
// The shared repositories of the phone-pairing sessions, over the session's REST client, and of this device's
// stored pairing session.
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "repositories/emparejamiento_repository.h"
#include "repositories/sesiones_pos_repository.h"
#include "services/sesiones_pos_api_service.h"

inline const auto sesionesPosRepositoryProvider =
    Provider<SesionesPosRepository>([](Ref& ref) {
        return SesionesPosRepository(SesionesPosApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("sesionesPosRepository"));

inline const auto emparejamientoRepositoryProvider =
    Provider<EmparejamientoRepository>([](Ref& ref) {
        return EmparejamientoRepository(ref.read(secureStorageServiceProvider),
                                        ref.watch(sesionesPosRepositoryProvider));
    }).named(QStringLiteral("emparejamientoRepository"));
