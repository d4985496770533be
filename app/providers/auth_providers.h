#pragma once
// The secure store of this user and the repositories of the session and of the business settings.
#include "core/state/state.h"
#include "providers/api_client_provider.h"
#include "repositories/auth_repository.h"
#include "repositories/tenant_repository.h"
#include "services/auth_api_service.h"
#include "services/secure_storage_service.h"
#include "services/tenant_api_service.h"

// Over the current user's store and this machine's identifier (tests override it with a sandbox).
inline const auto secureStorageServiceProvider =
    Provider<SecureStorageService>([](Ref&) { return SecureStorageService(); })
        .named(QStringLiteral("secureStorageService"));

inline const auto authRepositoryProvider = Provider<AuthRepository>([](Ref& ref) {
    auto client = ref.watchShared(apiClientProvider);
    return AuthRepository(AuthApiService(client), client, ref.read(secureStorageServiceProvider));
}).named(QStringLiteral("authRepository"));

inline const auto tenantRepositoryProvider = Provider<TenantRepository>([](Ref& ref) {
    return TenantRepository(TenantApiService(ref.watchShared(apiClientProvider)));
}).named(QStringLiteral("tenantRepository"));
