#pragma once
// The one GoogleAuthService, on the backend address of the shared REST client.
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "services/google_auth_service.h"

inline const auto googleAuthServiceProvider =
    Provider<GoogleAuthService>([](Ref& ref) {
        return GoogleAuthService(ref.watch(apiClientProvider).baseUrl(), ref.watchShared(navegadorWebProvider));
    }).named(QStringLiteral("googleAuthService"));
