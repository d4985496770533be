#pragma once
// The one GoogleAuthService, on the backend address of the shared REST client.
#include "core/platform/url_launcher.h"
#include "core/state/state.h"
#include "providers/api_client_provider.h"
#include "services/google_auth_service.h"

#include <memory>

inline const auto googleAuthServiceProvider = Provider<GoogleAuthService>([](Ref& ref) {
    return GoogleAuthService(ref.watch(apiClientProvider).baseUrl(), std::make_shared<PlatformUrlLauncher>());
}).named(QStringLiteral("googleAuthService"));
