#pragma once
// The dashboard notices and the low-stock list, over the session's REST client.
#include "core/state/state.h"
#include "models/faltante_model.h"
#include "models/notificacion_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/notificaciones_repository.h"
#include "services/notificaciones_api_service.h"

#include <QCoro/QCoroTask>

inline const auto notificacionesRepositoryProvider =
    Provider<NotificacionesRepository>([](Ref& ref) {
        return NotificacionesRepository(NotificacionesApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("notificacionesRepository"));

// Kept until invalidated (the bell re-reads it; a completed sale invalidates it). A failure stays an error, so
// that no page takes it for "nothing to report"; the bell shows no badge then. Not retried: the bell's own
// reading every 180 s is the retry.
inline const auto notificacionesProvider =
    FutureProvider<NotificacionesModel>([](Ref& ref) {
        return delRepositorio(ref, notificacionesRepositoryProvider, &NotificacionesRepository::listar);
    })
        .retry(RetryPolicy::none())
        .named(QStringLiteral("notificaciones"));

// Loaded again at each opening of the stock-shortage screen (disposed when nothing watches it); a failure
// stays as its error.
inline const auto faltantesProvider =
    FutureProvider<FaltantesModel>([](Ref& ref) {
        return delRepositorio(ref, notificacionesRepositoryProvider, &NotificacionesRepository::faltantes);
    })
        .autoDispose()
        .named(QStringLiteral("faltantes"));
