#pragma once
// The synchroniser of the application: built at its first read over the one AppDatabase and the shared REST
// client, and kept while the container lives. The session it works for is the signed-in user's, read at each
// replay (without starting the session's restore).
#include "controllers/auth_controller.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "providers/api_client_provider.h"
#include "services/sync_service.h"

#include <memory>

inline const auto syncServiceProvider = Provider<SyncService>([](Ref& ref) {
    ProviderContainer* container = &ref.container();
    return std::make_shared<SyncService>(
        ref.watchShared(appDatabaseProvider), ref.watchShared(apiClientProvider),
        [container]() -> std::optional<SyncService::Sesion> {
            const std::optional<UserModel> user = usuarioActual(*container);
            if (!user) return std::nullopt;
            return SyncService::Sesion{user->tenantId};
        });
}).named(QStringLiteral("syncService"));
