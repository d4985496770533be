#pragma once
// The one shared REST client of the application, created without a token. Every repository that talks
// to the backend, and the synchroniser, watch it; the token installed on it is the session's.
#include "core/network/api_client.h"
#include "core/state/state.h"

#include <memory>

inline const auto apiClientProvider =
    Provider<ApiClient>([](Ref&) { return std::make_unique<ApiClient>(); }).named(QStringLiteral("apiClient"));
