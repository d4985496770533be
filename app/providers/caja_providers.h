#pragma once
// The cash register's repository over the shared REST client, the secure store and the local database.
#include "controllers/auth_controller.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "providers/api_client_provider.h"
#include "providers/auth_providers.h"
#include "providers/sync_providers.h"
#include "repositories/caja_repository.h"
#include "services/caja_api_service.h"

inline const auto cajaRepositoryProvider = Provider<CajaRepository>([](Ref& ref) {
    auto client = ref.watchShared(apiClientProvider);
    auto db = ref.watchShared(appDatabaseProvider);
    // An open first sends this device's queued register operations, through the synchroniser's replay.
    auto sync = ref.watchShared(syncServiceProvider);
    return CajaRepository(CajaApiService(std::move(client)), ref.read(secureStorageServiceProvider), std::move(db),
                          negocioActualMientrasVigente(ref), SystemClock::instance(),
                          [sync](QString deviceId) { return sync->enviarOperacionesDeCaja(std::move(deviceId)); });
}).named(QStringLiteral("cajaRepository"));
