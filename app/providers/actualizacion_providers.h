#pragma once
// The one update check, on the backend address and timeouts of the shared REST client.
#include "core/network/api_client.h"
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "services/actualizacion_service.h"

inline const auto actualizacionServiceProvider =
    Provider<ActualizacionService>([](Ref& ref) {
        const ApiClient& client = ref.watch(apiClientProvider);
        return ActualizacionService(client.baseUrl(), client.options(), ref.watchShared(navegadorWebProvider));
    }).named(QStringLiteral("actualizacionService"));
