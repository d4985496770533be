#pragma once
// The dashboard notices and the low-stock list, over the session's REST client.
#include "core/state/state.h"
#include "models/faltante_model.h"
#include "models/notificacion_model.h"
#include "providers/api_client_provider.h"
#include "repositories/notificaciones_repository.h"
#include "services/notificaciones_api_service.h"

#include <QCoro/QCoroTask>


inline const auto notificacionesRepositoryProvider = Provider<NotificacionesRepository>([](Ref& ref) {
    return NotificacionesRepository(NotificacionesApiService(ref.watchShared(apiClientProvider)));
}).named(QStringLiteral("notificacionesRepository"));

// Kept until invalidated (the bell re-reads it; a completed sale invalidates it). A failure stays an error, so
// that no page takes it for "nothing to report"; the bell shows no badge then. Not retried: the bell's own
// reading every 180 s is the retry.
inline const auto notificacionesProvider = FutureProvider<NotificacionesModel>(
    [](Ref& ref) -> QCoro::Task<NotificacionesModel> {
        auto tarea = ref.watch(notificacionesRepositoryProvider).listar();
        co_return co_await std::move(tarea);
    }).retry(RetryPolicy::none()).named(QStringLiteral("notificaciones"));

// Loaded again at each opening of the stock-shortage screen (disposed when nothing watches it); a failure
// stays as its error.
inline const auto faltantesProvider = FutureProvider<FaltantesModel>(
    [](Ref& ref) -> QCoro::Task<FaltantesModel> {
        auto tarea = ref.watch(notificacionesRepositoryProvider).faltantes();
        co_return co_await std::move(tarea);
    }).autoDispose().named(QStringLiteral("faltantes"));
