#pragma once
// Fakes of the secure store's collaborators, and a ready store over a temporary folder.
#include "services/secure_storage_service.h"
#include "services/secure_store/file_secure_store.h"
#include "services/secure_store/machine_id_source.h"
#include "services/secure_store/secret_cipher.h"
#include "services/secure_store/secure_store_error.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QTemporaryDir>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace testing_support {

namespace detalle {
template <typename T>
QCoro::Task<std::optional<T>> capturar(QCoro::Task<T> tarea, std::exception_ptr* error) {
    try {
        co_return co_await std::move(tarea);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return std::nullopt;
}
inline QCoro::Task<bool> capturar(QCoro::Task<void> tarea, std::exception_ptr* error) {
    try {
        co_await std::move(tarea);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return true;
}
}  // namespace detalle

// Like esperar, but a task that fails after suspending gives its exception here: QCoro::waitFor alone
// would keep its event loop running for ever.
template <typename T>
T esperarTarea(QCoro::Task<T>&& tarea) {
    std::exception_ptr error;
    [[maybe_unused]] auto resultado = QCoro::waitFor(detalle::capturar(std::move(tarea), &error));
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*resultado);
}

// A reversible cipher with a header, so a value it did not seal is told apart. Can be told to fail.
class FakeSecretCipher final : public secure_store::SecretCipher {
public:
    bool failEncrypt = false;
    bool failDecrypt = false;

    QByteArray encrypt(const QByteArray& plain) override {
        if (failEncrypt) throw secure_store::SecureStoreError(QStringLiteral("fallo de cifrado simulado"));
        QByteArray sellado = plain;
        for (auto& c : sellado) c = char(c ^ 0x5A);
        return "FAKE" + sellado;
    }
    QByteArray decrypt(const QByteArray& sealed) override {
        if (failDecrypt || !sealed.startsWith("FAKE"))
            throw secure_store::SecureStoreError(QStringLiteral("fallo de descifrado simulado"));
        QByteArray plano = sealed.mid(4);
        for (auto& c : plano) c = char(c ^ 0x5A);
        return plano;
    }
};

// A machine identifier that the test sets; counts how often it is asked and can throw.
class FakeMachineIdSource final : public secure_store::MachineIdSource {
public:
    explicit FakeMachineIdSource(QString id = {}) : value(std::move(id)) {}
    QString value;
    bool throws = false;
    int calls = 0;

    QString machineId() override {
        ++calls;
        if (throws) throw std::runtime_error("registro no disponible");
        return value;
    }
};

// Wraps a store so every operation first yields to the event loop (calls overlap), and counts writes.
class DelayedSecureStore final : public secure_store::SecureStore {
public:
    explicit DelayedSecureStore(std::shared_ptr<secure_store::SecureStore> inner) : m_inner(std::move(inner)) {}
    QHash<QString, int> writes;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return co_await m_inner->read(std::move(key));
    }
    QCoro::Task<void> write(QString key, QString value) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        ++writes[key];
        co_await m_inner->write(std::move(key), std::move(value));
    }
    QCoro::Task<void> remove(QString key) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await m_inner->remove(std::move(key));
    }

private:
    std::shared_ptr<secure_store::SecureStore> m_inner;
};

// A file store over its own temporary folder with the fake cipher; `service()` gives services over it.
class SecureStoreSandbox {
public:
    SecureStoreSandbox() {
        auto cipher = std::make_unique<FakeSecretCipher>();
        cipherFake = cipher.get();
        store = std::make_shared<secure_store::FileSecureStore>(dir.path(), std::move(cipher));
    }
    SecureStorageService service() const { return SecureStorageService(store, machineId); }

    QTemporaryDir dir;
    FakeSecretCipher* cipherFake = nullptr;  // owned by the store
    std::shared_ptr<secure_store::FileSecureStore> store;
    std::shared_ptr<FakeMachineIdSource> machineId = std::make_shared<FakeMachineIdSource>();
};

}  // namespace testing_support
