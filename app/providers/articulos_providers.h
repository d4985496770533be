#pragma once
// The shared article repository, over the session's REST client and the local database.
#include "controllers/auth_controller.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "providers/api_client_provider.h"
#include "repositories/articulos_repository.h"
#include "services/articulos_api_service.h"

#include <memory>

inline const auto articulosRepositoryProvider = Provider<ArticulosRepository>([](Ref& ref) {
    // The business of the signed-in user, read at each offline search. Once this evaluation ends (the
    // container goes away) an unfinished search no longer reaches into the container.
    auto vigente = std::make_shared<bool>(true);
    ref.onDispose([vigente] { *vigente = false; });
    ProviderContainer* container = &ref.container();
    return ArticulosRepository(ArticulosApiService(ref.watchShared(apiClientProvider)), ref.watchShared(appDatabaseProvider),
                               [container, vigente]() -> std::optional<QString> {
                                   if (!*vigente) return std::nullopt;
                                   return negocioActualId(*container);
                               });
}).named(QStringLiteral("articulosRepository"));
