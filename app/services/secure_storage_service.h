#pragma once
// The few values of the session and of this device that survive restarts and never lie in the clear
// on disk, and the device's own stable id.
#include "services/secure_store/machine_id_source.h"
#include "services/secure_store/secure_store.h"
#include "services/secure_store/secure_store_error.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class SecureStorageService {
public:
    static inline const QString kAuthToken = QStringLiteral("auth_token");
    static inline const QString kDeviceId = QStringLiteral("device_id");
    static inline const QString kDeviceNombre = QStringLiteral("device_nombre");
    static inline const QString kSesionPosId = QStringLiteral("sesion_pos_id");
    static inline const QString kSesionPosPairingToken = QStringLiteral("sesion_pos_pairing_token");

    // Over the current user's store and this machine's identifier: every instance sees the same values.
    SecureStorageService();
    SecureStorageService(std::shared_ptr<secure_store::SecureStore> store,
                         std::shared_ptr<secure_store::MachineIdSource> machineId);

    // Store errors (secure_store::SecureStoreError or whatever the store throws) reach the caller as they are.
    QCoro::Task<std::optional<QString>> getToken() const;
    QCoro::Task<void> saveToken(QString token) const;
    QCoro::Task<void> deleteToken() const;

    // The stored id; else one derived from the machine's identifier; else a random one. Stored once and
    // never changed, unless a damaged store is set aside: then it is made again like the first time (the same
    // when derived from the machine, a new one when random). Overlapping calls on one store, from any
    // instance, share one creation.
    QCoro::Task<QString> getOrCreateDeviceId() const;

    QCoro::Task<std::optional<QString>> getDeviceNombre() const;
    QCoro::Task<void> saveDeviceNombre(QString nombre) const;

    QCoro::Task<void> savePairingSession(QString sessionId, QString pairingToken) const;
    QCoro::Task<std::optional<QString>> getPairingSessionId() const;
    QCoro::Task<std::optional<QString>> getPairingSessionToken() const;
    QCoro::Task<void> deletePairingSession() const;

private:
    // The version-5 id (URL namespace) of the machine's identifier, or none; never throws.
    static std::optional<QString> idEstableDelSistema(secure_store::MachineIdSource* fuente);
    static QCoro::Task<QString> leerOCrearDeviceId(std::shared_ptr<secure_store::SecureStore> store,
                                                   std::shared_ptr<secure_store::MachineIdSource> machineId);

    std::shared_ptr<secure_store::SecureStore> m_store;
    std::shared_ptr<secure_store::MachineIdSource> m_machineId;
};
