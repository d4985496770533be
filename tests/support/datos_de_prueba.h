#pragma once
// The data layer of a container under test: the shared REST client on the fake backend, the local database in a
// temporary folder and, when given, the secure store of a sandbox.
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "sesion/auth_providers.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <QString>

#include <memory>
#include <vector>

namespace testing_support {

inline std::vector<Override> overridesDeDatos(const FakeBackend& backend, const QString& carpeta,
                                              const SecureStoreSandbox* sandbox = nullptr) {
    std::vector<Override> overrides{
        apiClientProvider.overrideWith([url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
        appDatabaseProvider.overrideWith(
            [carpeta](Ref&) { return std::make_shared<AppDatabase>(DatabaseConnection::inFolder(carpeta)); })};
    if (sandbox) overrides.push_back(secureStorageServiceProvider.overrideWithValue(sandbox->service()));
    return overrides;
}

}  // namespace testing_support
