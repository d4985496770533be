#pragma once
// The repositories of the session and of the business settings (and the secure store they keep the token in).
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "repositories/auth_repository.h"
#include "repositories/tenant_repository.h"
#include "services/auth_api_service.h"
#include "services/tenant_api_service.h"

inline const auto authRepositoryProvider =
    Provider<AuthRepository>([](Ref& ref) {
        auto client = ref.watchShared(apiClientProvider);
        return AuthRepository(AuthApiService(client), client, ref.read(secureStorageServiceProvider));
    }).named(QStringLiteral("authRepository"));

inline const auto tenantRepositoryProvider =
    Provider<TenantRepository>([](Ref& ref) {
        return TenantRepository(TenantApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("tenantRepository"));
