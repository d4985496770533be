#pragma once
// The shared repository of the phone-pairing sessions, over the session's REST client.
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "repositories/sesiones_pos_repository.h"
#include "services/sesiones_pos_api_service.h"

inline const auto sesionesPosRepositoryProvider = Provider<SesionesPosRepository>([](Ref& ref) {
    return SesionesPosRepository(SesionesPosApiService(ref.watchShared(apiClientProvider)));
}).named(QStringLiteral("sesionesPosRepository"));
