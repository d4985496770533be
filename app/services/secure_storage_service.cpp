#include "services/secure_storage_service.h"

#include "services/secure_store/file_secure_store.h"

#include <QHash>
#include <QUuid>

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

namespace {

// One creation of the device id in progress on a store; later callers wait for its outcome.
struct CreacionEnCurso {
    bool terminada = false;
    QString id;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> esperando;

    void terminar() {
        terminada = true;
        auto aReanudar = std::move(esperando);
        esperando.clear();
        for (auto h : aReanudar) h.resume();
    }
};

struct EsperarCreacion {
    std::shared_ptr<CreacionEnCurso> creacion;
    bool await_ready() const noexcept { return creacion->terminada; }
    void await_suspend(std::coroutine_handle<> h) { creacion->esperando.push_back(h); }
    QString await_resume() const {
        if (creacion->error) std::rethrow_exception(creacion->error);
        return creacion->id;
    }
};

// Process-wide, keyed by store, because each repository and dialog builds its own service.
// Only the UI thread calls the service.
QHash<const secure_store::SecureStore*, std::shared_ptr<CreacionEnCurso>>& creacionesEnCurso() {
    static QHash<const secure_store::SecureStore*, std::shared_ptr<CreacionEnCurso>> enCurso;
    return enCurso;
}

// 6ba7b811-9dad-11d1-80b4-00c04fd430c8, the URL namespace of name-based ids.
constexpr QUuid kNamespaceUrl(0x6ba7b811, 0x9dad, 0x11d1, 0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8);

// Each operation holds its own reference to the store: the task may outlive the service that started it.
QCoro::Task<std::optional<QString>> leerClave(std::shared_ptr<secure_store::SecureStore> store, QString clave) {
    co_return co_await store->read(std::move(clave));
}

QCoro::Task<void> guardarClaves(std::shared_ptr<secure_store::SecureStore> store,
                                std::vector<std::pair<QString, QString>> valores) {
    for (auto& [clave, valor] : valores) co_await store->write(std::move(clave), std::move(valor));
}

QCoro::Task<void> borrarClaves(std::shared_ptr<secure_store::SecureStore> store, std::vector<QString> claves) {
    for (auto& clave : claves) co_await store->remove(std::move(clave));
}

}  // namespace

SecureStorageService::SecureStorageService()
    : SecureStorageService(secure_store::FileSecureStore::forCurrentUser(), secure_store::systemMachineIdSource()) {}

SecureStorageService::SecureStorageService(std::shared_ptr<secure_store::SecureStore> store,
                                           std::shared_ptr<secure_store::MachineIdSource> machineId)
    : m_store(std::move(store)), m_machineId(std::move(machineId)) {}

QCoro::Task<std::optional<QString>> SecureStorageService::getToken() const { return leerClave(m_store, kAuthToken); }

QCoro::Task<void> SecureStorageService::saveToken(QString token) const {
    return guardarClaves(m_store, {{kAuthToken, std::move(token)}});
}

QCoro::Task<void> SecureStorageService::deleteToken() const { return borrarClaves(m_store, {kAuthToken}); }

QCoro::Task<QString> SecureStorageService::getOrCreateDeviceId() const {
    std::shared_ptr<secure_store::SecureStore> store = m_store;
    std::shared_ptr<secure_store::MachineIdSource> machineId = m_machineId;
    auto& enCurso = creacionesEnCurso();
    std::shared_ptr<CreacionEnCurso> creacion = enCurso.value(store.get());
    if (creacion) {
        // Another call is creating it: wait for that one and give its outcome.
        EsperarCreacion espera{creacion};
        QString id = co_await espera;
        co_return id;
    }

    creacion = std::make_shared<CreacionEnCurso>();
    enCurso.insert(store.get(), creacion);
    try {
        QString id = co_await leerOCrearDeviceId(store, machineId);
        creacion->id = id;
    } catch (...) {
        creacion->error = std::current_exception();
    }
    enCurso.remove(store.get());
    creacion->terminar();
    if (creacion->error) std::rethrow_exception(creacion->error);
    // A copy: QCoro moves out of an lvalue given to co_return, and the waiters still read this id.
    QString id = creacion->id;
    co_return id;
}

QCoro::Task<QString> SecureStorageService::leerOCrearDeviceId(
    std::shared_ptr<secure_store::SecureStore> store, std::shared_ptr<secure_store::MachineIdSource> machineId) {
    const std::optional<QString> guardado = co_await store->read(kDeviceId);
    if (guardado) co_return *guardado;
    std::optional<QString> id = idEstableDelSistema(machineId.get());
    if (!id) id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_await store->write(kDeviceId, *id);
    co_return *id;
}

std::optional<QString> SecureStorageService::idEstableDelSistema(secure_store::MachineIdSource* fuente) {
    if (!fuente) return std::nullopt;
    QString identificador;
    try {
        identificador = fuente->machineId();
    } catch (...) {
        return std::nullopt;  // the machine's information is optional: a random id takes its place
    }
    if (identificador.isEmpty()) return std::nullopt;
    // Taken as the system keeps it: no change of letter case or form before hashing.
    return QUuid::createUuidV5(kNamespaceUrl, identificador.toUtf8()).toString(QUuid::WithoutBraces);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getDeviceNombre() const {
    return leerClave(m_store, kDeviceNombre);
}

QCoro::Task<void> SecureStorageService::saveDeviceNombre(QString nombre) const {
    return guardarClaves(m_store, {{kDeviceNombre, std::move(nombre)}});
}

QCoro::Task<void> SecureStorageService::savePairingSession(QString sessionId, QString pairingToken) const {
    return guardarClaves(m_store,
                         {{kSesionPosId, std::move(sessionId)}, {kSesionPosPairingToken, std::move(pairingToken)}});
}

QCoro::Task<std::optional<QString>> SecureStorageService::getPairingSessionId() const {
    return leerClave(m_store, kSesionPosId);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getPairingSessionToken() const {
    return leerClave(m_store, kSesionPosPairingToken);
}

QCoro::Task<void> SecureStorageService::deletePairingSession() const {
    return borrarClaves(m_store, {kSesionPosId, kSesionPosPairingToken});
}
