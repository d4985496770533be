#pragma once
// The synchroniser of the application and what decides when it runs, all kept while the container lives:
// - syncServiceProvider: built at its first read over the one AppDatabase, the shared REST client and the secure
//   store. The session it works for is the signed-in user's, read at each cycle (without starting the session's
//   restore);
// - connectivityServiceProvider: the machine's connection, over the platform's monitor;
// - operacionesPendientesCountProvider: the number of "pendiente" operations of the offline queue, again after
//   every change of the queue;
// - syncTimersProvider and syncClockProvider: the controller's timers and clock (tests give fakes).
#include "core/offline/app_database_provider.h"
#include "core/offline/sql_watch_stream.h"
#include "core/platform/clock.h"
#include "core/platform/timers.h"
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "services/connectivity_service.h"
#include "services/sync/sync_service.h"
#include "sesion/usuario_actual.h"

#include <memory>

inline const auto syncServiceProvider =
    Provider<SyncService>([](Ref& ref) {
        return std::make_shared<SyncService>(
            ref.watchShared(appDatabaseProvider), ref.watchShared(apiClientProvider),
            ref.read(secureStorageServiceProvider),
            [usuario = usuarioActualMientrasVigente(ref)]() -> std::optional<SyncService::Sesion> {
                const std::optional<UserModel> user = usuario();
                if (!user) return std::nullopt;
                return SyncService::Sesion{user->tenantId};
            });
    }).named(QStringLiteral("syncService"));

inline const auto syncTimersProvider =
    Provider<TimerSource>([](Ref&) {
        return std::shared_ptr<TimerSource>(&SystemTimerSource::instance(), [](TimerSource*) {});
    }).named(QStringLiteral("syncTimers"));

inline const auto syncClockProvider = Provider<Clock>([](Ref&) {
                                          return std::shared_ptr<Clock>(&SystemClock::instance(), [](Clock*) {});
                                      }).named(QStringLiteral("syncClock"));

inline const auto connectivityServiceProvider =
    Provider<ConnectivityService>([](Ref&) {
        return std::make_shared<ConnectivityService>(std::make_shared<PlatformConnectivityMonitor>());
    }).named(QStringLiteral("connectivityService"));

inline const auto operacionesPendientesCountProvider =
    StreamProvider<qint64>([](Ref& ref, StreamSink<qint64> sink) {
        AppDatabase& db = ref.watch(appDatabaseProvider);
        const SqlFilter pendientes = OperacionesPendientes::estado.equals(QStringLiteral("pendiente"));
        streamWatch(ref, db.operacionesPendientes().watchCount(pendientes), std::move(sink));
    }).named(QStringLiteral("operacionesPendientesCount"));
