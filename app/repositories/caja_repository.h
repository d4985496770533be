#pragma once
// This device's cash register: the backend's, or, when the backend does not answer, the local copy's.
//
// Every operation first gets this device's id from the secure store (a failure there reaches the caller).
// Only a request without an answer falls back to the local copy: an offline read answers with this device's
// open local register; an offline write is done in the local tables, queued for the replay and returned
// marked pending. Any answer with an error status, and any answer that cannot be read, reaches the caller and
// nothing is written locally. Each write carries the id of the person's action (the `accion` its caller keeps),
// online, offline and in every replay (core/network/id_de_accion.h), so the backend applies it once.
//
// `historial` (the backend's first page of registers) is CajaApiService's (the shape of repositories/repositorio.h).
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "core/network/id_de_accion.h"
#include "core/offline/app_database.h"
#include "core/platform/clock.h"
#include "models/caja_model.h"
#include "models/caja_movimiento_model.h"
#include "repositories/repositorio.h"
#include "services/caja_api_service.h"
#include "services/secure_storage_service.h"
#include "services/sync/sync_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CajaRepository : public Repositorio<CajaApiService> {
public:
    // The business the session is signed in to (none when signed out): the local copy serves one at a time.
    using NegocioActual = std::function<std::optional<QString>()>;

    // Sends this device's queued register operations and tells what is left of them
    // (SyncService::enviarOperacionesDeCaja).
    using EnviarPendientesDeCaja = std::function<QCoro::Task<SyncService::PendientesDeCaja>(QString deviceId)>;

    CajaRepository(CajaApiService api, SecureStorageService storage, std::shared_ptr<AppDatabase> db,
                   NegocioActual negocioActual, const Clock& clock = SystemClock::instance(),
                   EnviarPendientesDeCaja enviarPendientes = {});

    static inline const QString kMensajeCajaAnteriorPendiente = QStringLiteral(
        "La caja anterior todavía tiene operaciones sin enviar. Esperá a que se sincronicen e intentá de nuevo.");

    // The register open on this device, or none. A 404 means none is open; without an answer, this device's
    // open local register (none when the local copy belongs to another business; more than one fails).
    // Other failures are written to the debug console, then thrown.
    QCoro::Task<std::optional<CajaModel>> actual();
    // Opens with the amount in cents and this device's trimmed name (a blank name counts as none). This device's
    // queued register operations (an earlier register's movements and closing, which name only the device) are
    // sent first, so that none lands in the new register: while the backend refuses one for now, the open fails
    // with kMensajeCajaAnteriorPendiente; while it gives no answer, the open is kept offline, queued after them.
    QCoro::Task<CajaModel> abrir(IdDeAccion accion, qint64 montoInicial);
    // `tipo` is CajaMovimientoModel::kTipoIngreso or kTipoRetiro; the amount is always positive.
    QCoro::Task<CajaMovimientoModel> registrarMovimiento(IdDeAccion accion, qint64 monto, QString nota, QString tipo);
    // Closes with the amount counted; the backend computes the rest. Kept offline, its queue row is recorded as
    // sent without an answer: the backend may have closed already (services/sync/cierre_incierto.h, the rule).
    // A closing of the register `cajaId` (the one shown open) after an earlier closing of it whose send got no answer,
    // or one that could not be read, may find that one applied, whatever amount either counted: when the backend
    // refuses it (422) and has no register open on this device (GET "/caja/actual" answers 404), the closing is done,
    // and gives the register as the backend's history keeps it, with the backend's figures; when the history does
    // not have it, what is known: closed, with the amount the earlier closing declared.
    QCoro::Task<CajaModel> cerrar(IdDeAccion accion, qint64 montoFinalDeclarado,
                                  std::optional<QString> cajaId = std::nullopt);
    // The name of this counter remembered on this device (the secure store), which an opening sends; none when
    // never given. Saving an empty name makes the next opening start empty.
    QCoro::Task<std::optional<QString>> nombreDelMostrador() const;
    QCoro::Task<void> guardarNombreDelMostrador(QString nombre) const;

private:
    QCoro::Task<std::optional<CajaModel>> actualEnLinea(QString deviceId);
    QCoro::Task<std::optional<CajaModel>> actualOffline(QString deviceId);
    QCoro::Task<CajaModel> abrirOffline(QString id, QString deviceId, qint64 montoInicial,
                                        std::optional<QString> nombreDispositivo);
    QCoro::Task<CajaMovimientoModel> registrarMovimientoOffline(QString id, QString deviceId, qint64 monto,
                                                                QString nota, QString tipo);
    QCoro::Task<CajaModel> cerrarOffline(QString id, QString deviceId, qint64 montoFinalDeclarado);
    // The online closing of `cajaId`; a send without an answer, or with one that cannot be read, is remembered.
    QCoro::Task<CajaModel> cerrarEnLinea(QString id, qint64 montoFinalDeclarado, QString deviceId,
                                         std::optional<QString> cajaId);
    // The closing that an earlier send applied: the register as the history has it.
    QCoro::Task<CajaModel> cierreYaHecho(std::optional<QString> cajaId, qint64 montoFinalDeclarado);

    // The local_cajas row of this device whose estado is "abierta"; more than one fails.
    QCoro::Task<std::optional<LocalCaja>> cajaAbiertaLocal(QString deviceId);
    // The same, for an offline write: refused first when the local copy is another business's.
    QCoro::Task<std::optional<LocalCaja>> cajaAbiertaParaEscribir(QString deviceId);
    // Now, in local time, in whole seconds (what the local tables keep).
    QDateTime ahora() const;
    std::optional<QString> negocioActual() const;

    SecureStorageService m_storage;
    std::shared_ptr<AppDatabase> m_db;
    NegocioActual m_negocioActual;
    const Clock* m_clock;
    EnviarPendientesDeCaja m_enviarPendientes;
    // The closing whose send got no answer or an unreadable one (the backend may have closed): of which register,
    // and the amount it declared (the first such send's).
    struct CierreIncierto {
        std::optional<QString> cajaId;
        qint64 montoFinalDeclarado = 0;
    };
    std::shared_ptr<std::optional<CierreIncierto>> m_cierreIncierto = std::make_shared<std::optional<CierreIncierto>>();
};
