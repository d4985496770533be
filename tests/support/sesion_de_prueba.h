#pragma once
// The session over the fake backend: the overrides that tests of the sign-in logic and of its screens share.
#include "core/platform/fakes/fake_url_launcher.h"
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "sesion/auth_providers.h"
#include "sesion/google_auth_providers.h"
#include "support/secure_store_fakes.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// The sandbox's store, yielding before every read (so reads land outside the provider's build), counting
// them and failing the first `fallosDeLectura`.
class StoreControlado final : public secure_store::SecureStore {
public:
    explicit StoreControlado(std::shared_ptr<secure_store::SecureStore> inner) : m_inner(std::move(inner)) {}
    int fallosDeLectura = 0;
    int lecturas = 0;
    std::function<void(int lectura)> alLeer;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        ++lecturas;
        if (alLeer) alLeer(lecturas);
        if (fallosDeLectura > 0) {
            --fallosDeLectura;
            throw secure_store::SecureStoreError(QStringLiteral("no se pudo leer el almacén"));
        }
        co_return co_await m_inner->read(std::move(key));
    }
    QCoro::Task<void> write(QString key, QString value) override {
        co_await m_inner->write(std::move(key), std::move(value));
    }
    QCoro::Task<void> remove(QString key) override { co_await m_inner->remove(std::move(key)); }

private:
    std::shared_ptr<secure_store::SecureStore> m_inner;
};

// The shared client on `baseUrl`, the secure store over `store`, and Google sign-in opening `launcher`.
inline std::vector<Override> overridesDeSesion(const QString& baseUrl, std::shared_ptr<secure_store::SecureStore> store,
                                               std::shared_ptr<secure_store::MachineIdSource> machineId,
                                               std::shared_ptr<FakeUrlLauncher> launcher) {
    return {
        apiClientProvider.overrideWith([baseUrl](Ref&) { return std::make_unique<ApiClient>(baseUrl); }),
        secureStorageServiceProvider.overrideWithValue(SecureStorageService(std::move(store), std::move(machineId))),
        googleAuthServiceProvider.overrideWith([l = std::move(launcher)](Ref& ref) {
            return GoogleAuthService(ref.watch(apiClientProvider).baseUrl(), l);
        })};
}

}  // namespace testing_support
