#pragma once
// The shared customer repository, over the session's REST client, the device id's storage and the local
// database. Kept while the container lives.
#include "controllers/auth_controller.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "providers/api_client_provider.h"
#include "providers/auth_providers.h"
#include "repositories/clientes_repository.h"
#include "services/clientes_api_service.h"

#include <memory>
#include <optional>

inline const auto clientesRepositoryProvider = Provider<ClientesRepository>([](Ref& ref) {
    return ClientesRepository(ClientesApiService(ref.watchShared(apiClientProvider)),
                              ref.read(secureStorageServiceProvider), ref.watchShared(appDatabaseProvider),
                              negocioActualMientrasVigente(ref));
}).named(QStringLiteral("clientesRepository"));
