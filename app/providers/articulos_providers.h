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
    return ArticulosRepository(ArticulosApiService(ref.watchShared(apiClientProvider)), ref.watchShared(appDatabaseProvider),
                               negocioActualMientrasVigente(ref));
}).named(QStringLiteral("articulosRepository"));
