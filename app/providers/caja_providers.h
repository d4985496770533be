#pragma once
// The cash register's data: the repository over the shared REST client, the secure store and the local database,
// and the history of registers.
#include "core/formato/paginated_response.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "models/caja_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "providers/del_repositorio.h"
#include "providers/sync_providers.h"
#include "repositories/caja_repository.h"
#include "services/caja_api_service.h"
#include "sesion/usuario_actual.h"

#include <QCoro/QCoroTask>

inline const auto cajaRepositoryProvider =
    Provider<CajaRepository>([](Ref& ref) {
        auto client = ref.watchShared(apiClientProvider);
        auto db = ref.watchShared(appDatabaseProvider);
        // An open first sends this device's queued register operations, through the synchroniser's replay.
        auto sync = ref.watchShared(syncServiceProvider);
        return CajaRepository(CajaApiService(std::move(client)), ref.read(secureStorageServiceProvider), std::move(db),
                              negocioActualMientrasVigente(ref), SystemClock::instance(),
                              [sync](QString deviceId) { return sync->enviarOperacionesDeCaja(std::move(deviceId)); });
    }).named(QStringLiteral("cajaRepository"));

// The backend's first page of registers; kept until invalidated.
inline const auto cajaHistorialProvider =
    FutureProvider<PaginatedResponse<CajaModel>>([](Ref& ref) {
        return delRepositorio(ref, cajaRepositoryProvider, &CajaRepository::historial);
    }).named(QStringLiteral("cajaHistorial"));
