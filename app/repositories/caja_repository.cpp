/*
 * Reads, opens and closes the cash register of one device and records its movements, asking the
 * backend first and turning to the local copy when no answer comes. Each write runs under an
 * action id that both routes share, so a queued operation repeats the id of the request that went
 * unanswered. The offline writes check the business, change the local row where there is one, and
 * queue an operation for later sending. Closing also keeps a note, m_cierreIncierto, of a close
 * whose outcome is unknown, so that a later refusal can be recognised as that close having worked.
 */
#include "repositories/caja_repository.h"

#include "core/async/en_vuelo.h"
#include "core/json/fecha_iso.h"
#include "core/json/json.h"
#include "core/network/api_error.h"
#include "core/network/primero_en_linea.h"
#include "core/network/rest.h"
#include "core/offline/database_exceptions.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"
#include "services/sync/cierre_incierto.h"

#include <QDebug>
#include <QUuid>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace {

QString nuevoId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// typeid on the reference gives the type of the object actually thrown, not std::exception.
// __cxa_demangle returns a buffer from malloc, or null with a non-zero status, and then the raw
// name is used instead. The text is copied into the QString before the buffer is freed, and free
// accepts null.
QString nombreDeTipo(const std::exception& e) {
    const char* crudo = typeid(e).name();
    int estado = 0;
    char* legible = abi::__cxa_demangle(crudo, nullptr, nullptr, &estado);
    const QString nombre = QString::fromLatin1(estado == 0 && legible ? legible : crudo);
    std::free(legible);
    return nombre;
}

// Also handed to sinCajaAbierta by cerrar, together with diagnosticoDeLectura, so a log line that
// names actual() may belong to the check made after a refused closing.
void diagnosticoDeRespuesta(const ApiError& e) {
    qDebug().noquote() << QStringLiteral("CajaRepository.actual() falló con un error de la petición HTTP (ApiError):")
                       << QStringLiteral("status=") + QString::number(e.status())
                       << QStringLiteral("body=") + cuerpoParaElRegistro(e.rawBody())
                       << QStringLiteral("error=") + textoParaElRegistro(e.message());
}

void diagnosticoDeLectura(const std::exception& e, const QByteArray& crudo) {
    qDebug().noquote() << QStringLiteral("CajaRepository.actual() falló parseando la respuesta: ") +
                              textoParaElRegistro(QString::fromUtf8(e.what()));
    qDebug().noquote() << QStringLiteral("Body crudo recibido: ") + cuerpoParaElRegistro(crudo);
    // No stack trace travels with a C++ exception: its type is what tells where it came from.
    qDebug().noquote() << QStringLiteral("Tipo de error: ") + nombreDeTipo(e);
}

}  // namespace

// The clock is kept as a pointer, not a copy, so it must outlive the repository. Both callbacks
// may be empty: without negocioActual there is no current business, and without enviarPendientes
// abrir goes online without looking at the queue.
CajaRepository::CajaRepository(CajaApiService api, SecureStorageService storage, std::shared_ptr<AppDatabase> db,
                               NegocioActual negocioActual, const Clock& clock, EnviarPendientesDeCaja enviarPendientes)
    : Repositorio(std::move(api)),
      m_storage(std::move(storage)),
      m_db(std::move(db)),
      m_negocioActual(std::move(negocioActual)),
      m_clock(&clock),
      m_enviarPendientes(std::move(enviarPendientes)) {}

// ---- Read --------------------------------------------------------------------------------------

QCoro::Task<std::optional<CajaModel>> CajaRepository::actual() {
    const QString deviceId = co_await m_storage.getOrCreateDeviceId();
    // The lambdas capture by reference: deviceId lives in this coroutine's frame, which stays
    // suspended until primeroEnLinea has finished with them.
    co_return co_await primeroEnLinea([&] { return actualEnLinea(deviceId); }, [&] { return actualOffline(deviceId); });
}

QCoro::Task<std::optional<CajaModel>> CajaRepository::actualEnLinea(QString deviceId) {
    std::exception_ptr fallo;
    try {
        // A register that cannot be read is written down with the body that came, then thrown.
        co_return co_await api().actual(deviceId, &diagnosticoDeLectura);
    } catch (const ApiError& e) {
        if (!e.hasResponse()) throw;                    // no answer: the local copy answers
        if (e.status() == 404) co_return std::nullopt;  // no register is open on this device
        // Reached with any other status, such as 500: it is logged here and rethrown below with
        // its original type.
        diagnosticoDeRespuesta(e);
        fallo = std::current_exception();
    }
    std::rethrow_exception(fallo);
}

QCoro::Task<std::optional<CajaModel>> CajaRepository::actualOffline(QString deviceId) {
    const std::optional<QString> negocio = negocioActual();
    // Another business's copy: as if empty.
    if (!co_await asegurarNegocioLocal(*m_db, negocio)) co_return std::nullopt;

    const std::optional<LocalCaja> fila = co_await cajaAbiertaLocal(deviceId);
    if (!fila) co_return std::nullopt;
    // Built from the columns of the local row alone; a field of the model not set here keeps its
    // default. pendienteSync is carried over, so the caller can tell a register that still waits
    // to be sent.
    CajaModel caja;
    caja.id = fila->id;
    caja.montoInicial = fila->montoInicial;
    caja.montoFinalDeclarado = fila->montoFinalDeclarado;
    caja.montoFinalCalculado = fila->montoFinalCalculado;
    caja.diferencia = fila->diferencia;
    caja.estado = fila->estado;
    caja.cerradaAt = fila->cerradaEn;
    caja.nombreDispositivo = fila->nombreDispositivo;
    caja.pendienteSync = fila->pendienteSync;
    co_return caja;
}

// ---- Opening -----------------------------------------------------------------------------------

QCoro::Task<CajaModel> CajaRepository::abrir(IdDeAccion accion, qint64 montoInicial) {
    const QString deviceId = co_await m_storage.getOrCreateDeviceId();
    std::optional<QString> nombre = co_await m_storage.getDeviceNombre();
    // A name made only of blanks counts as none, so neither the request nor the queued payload
    // carries it; " Caja 1 " goes out as "Caja 1".
    if (nombre) {
        *nombre = nombre->trimmed();
        if (nombre->isEmpty()) nombre.reset();
    }

    bool soloOffline = false;
    // What this device still has queued goes out before a new register is opened. With 0 left the
    // opening continues online; with 2 left and sinRespuesta false it is refused with the message;
    // with 2 left and sinRespuesta true it continues, but offline only.
    if (m_enviarPendientes) {
        const SyncService::PendientesDeCaja quedan = co_await m_enviarPendientes(deviceId);
        if (quedan.pendientes > 0) {
            if (!quedan.sinRespuesta) throw std::runtime_error(kMensajeCajaAnteriorPendiente.toStdString());
            // Sent online now, the new register could be closed by the earlier closing still queued.
            soloOffline = true;
        }
    }

    // The values that define the opening go along with accion: a retry of the same action with the
    // same values keeps its id, which lets a repeat be told from a second opening.
    co_return co_await conIdDeAccion(std::move(accion), std::tuple(negocioActual(), montoInicial, deviceId, nombre),
                                     [&](QString id) -> QCoro::Task<CajaModel> {
                                         if (soloOffline) {
                                             // This route does not go through primeroEnLinea, so
                                             // it holds its own EnVuelo until the local opening
                                             // has ended.
                                             EnVuelo escritura;
                                             co_return co_await abrirOffline(id, deviceId, montoInicial, nombre);
                                         }
                                         co_return co_await primeroEnLinea(
                                             [&] { return api().abrir(id, deviceId, montoInicial, nombre); },
                                             [&] { return abrirOffline(id, deviceId, montoInicial, nombre); },
                                             Operacion::escritura);
                                     });
}

QCoro::Task<CajaModel> CajaRepository::abrirOffline(QString id, QString deviceId, qint64 montoInicial,
                                                    std::optional<QString> nombreDispositivo) {
    // Checked before the first write, so that a refusal here leaves neither a local row nor a
    // queued operation.
    const std::optional<QString> negocio = negocioActual();
    co_await exigirNegocioLocal(*m_db, negocio);

    // Taken once, so that the row, the payload and the queue entry all carry the same time.
    const QDateTime momento = ahora();

    LocalCajasCompanion fila =
        LocalCajasCompanion::insert(id, montoInicial, CajaModel::kEstadoAbierta, deviceId, momento);
    fila.nombreDispositivo = nombreDispositivo;
    fila.pendienteSync = true;
    co_await m_db->localCajas().insert(fila);

    Json payload = Json::object();
    payload["id"] = id;
    payload["monto_inicial"] = montoInicial;
    payload["device_id"] = deviceId;
    // Without a name the key is left out altogether; it is not sent as null.
    if (nombreDispositivo) payload["nombre_dispositivo"] = *nombreDispositivo;
    payload["ocurrida_en"] = fechaIsoUtc(momento);
    const QString tipo = TipoOperacionOffline::abrirCaja;
    co_await encolarOperacion(*m_db, tipo, id, payload, momento);

    CajaModel caja;
    caja.id = id;
    caja.montoInicial = montoInicial;
    caja.estado = CajaModel::kEstadoAbierta;
    caja.nombreDispositivo = nombreDispositivo;
    caja.pendienteSync = true;
    co_return caja;
}

// ---- Movements ---------------------------------------------------------------------------------

QCoro::Task<CajaMovimientoModel> CajaRepository::registrarMovimiento(IdDeAccion accion, qint64 monto, QString nota,
                                                                     QString tipo) {
    const QString deviceId = co_await m_storage.getOrCreateDeviceId();

    // The id obtained here serves both routes: if the online send gets no answer, the queued
    // movement repeats its id instead of looking like a second one.
    co_return co_await conIdDeAccion(
        std::move(accion), std::tuple(negocioActual(), tipo, monto, nota, deviceId), [&](QString id) {
            return primeroEnLinea([&] { return api().registrarMovimiento(id, deviceId, monto, nota, tipo); },
                                  [&] { return registrarMovimientoOffline(id, deviceId, monto, nota, tipo); },
                                  Operacion::escritura);
        });
}

QCoro::Task<CajaMovimientoModel> CajaRepository::registrarMovimientoOffline(QString id, QString deviceId, qint64 monto,
                                                                            QString nota, QString tipo) {
    const std::optional<LocalCaja> caja = co_await cajaAbiertaParaEscribir(deviceId);
    const QDateTime momento = ahora();
    // A register opened online and not pulled yet has no local row: only the queue keeps the movement.
    if (caja) {
        // The local table keeps withdrawals as negative amounts: a kTipoRetiro of 500 is stored as
        // -500, while the payload below still says 500 and leaves the meaning to its "tipo". Other
        // types are stored as given.
        const qint64 montoLocal = tipo == CajaMovimientoModel::kTipoRetiro ? -monto : monto;
        LocalCajaMovimientosCompanion fila =
            LocalCajaMovimientosCompanion::insert(id, caja->id, tipo, montoLocal, nota, momento);
        fila.pendienteSync = true;
        co_await m_db->localCajaMovimientos().insert(fila);
    }

    Json payload = Json::object();
    payload["id"] = id;
    payload["tipo"] = tipo;
    payload["monto"] = monto;  // as the backend takes it: never negated
    payload["nota"] = nota;
    payload["device_id"] = deviceId;
    payload["ocurrida_en"] = fechaIsoUtc(momento);
    const QString tipoOperacion = TipoOperacionOffline::registrarMovimiento;
    co_await encolarOperacion(*m_db, tipoOperacion, id, payload, momento);

    // Only the id is filled in, so a caller cannot read the amount, type or note back from a
    // movement recorded offline.
    CajaMovimientoModel movimiento;
    movimiento.id = id;
    co_return movimiento;
}

// ---- Closing -----------------------------------------------------------------------------------

QCoro::Task<CajaModel> CajaRepository::cerrar(IdDeAccion accion, qint64 montoFinalDeclarado,
                                              std::optional<QString> cajaId) {
    const QString deviceId = co_await m_storage.getOrCreateDeviceId();

    co_return co_await conIdDeAccion(
        std::move(accion), std::tuple(negocioActual(), montoFinalDeclarado, deviceId),
        [&](QString id) -> QCoro::Task<CajaModel> {
            // co_await cannot appear in a catch handler, so the failure is parked here and the
            // question to the backend is asked after the block.
            std::exception_ptr fallo;
            bool repetidoRechazado = false;
            try {
                co_return co_await primeroEnLinea(
                    [&] { return cerrarEnLinea(id, montoFinalDeclarado, deviceId, cajaId); },
                    [&] { return cerrarOffline(id, deviceId, montoFinalDeclarado); }, Operacion::escritura);
            } catch (const ApiError& e) {
                fallo = std::current_exception();
                // All the conditions are needed: a 422 that really came as an answer, a pending
                // note, and a note about this same register. Two absent ids compare equal, so
                // closings made without a cajaId match each other too.
                repetidoRechazado =
                    e.hasResponse() && e.status() == 422 && *m_cierreIncierto && (*m_cierreIncierto)->cajaId == cajaId;
            }
            // Refused as a closing the backend had no register for: an earlier closing of this register, with this
            // amount or another, may have closed it (services/sync/cierre_incierto.h).
            if (repetidoRechazado) {
                bool aplicado = false;
                try {
                    // The 422 alone does not prove that the earlier closing worked, so the backend
                    // is asked whether the device still has an open register. Only a clear yes to
                    // "none open" turns the refusal into a success.
                    aplicado = co_await sinCajaAbierta(api(), deviceId, &diagnosticoDeLectura, &diagnosticoDeRespuesta);
                } catch (const std::exception&) {
                    // Unknown: the refusal stands.
                }
                if (aplicado) {
                    // Copied before the reset destroys it. It is the amount of the noted closing,
                    // not of this one: if 1000 was sent first and 1200 is refused now, 1000 goes
                    // on to cierreYaHecho.
                    const qint64 declarado = (*m_cierreIncierto)->montoFinalDeclarado;
                    m_cierreIncierto->reset();
                    qInfo().noquote() << QStringLiteral(
                                             "CajaRepository.cerrar(): el cierre %1 ya se había aplicado (se envió "
                                             "antes sin respuesta legible y no hay caja abierta en el dispositivo).")
                                             .arg(id);
                    co_return co_await cierreYaHecho(cajaId, declarado);
                }
            }
            std::rethrow_exception(fallo);
        });
}

QCoro::Task<CajaModel> CajaRepository::cerrarEnLinea(QString id, qint64 montoFinalDeclarado, QString deviceId,
                                                     std::optional<QString> cajaId) {
    std::exception_ptr fallo;
    try {
        CajaModel cerrada = co_await api().cerrar(id, montoFinalDeclarado, deviceId);
        // A readable success clears the note, even one about another register, so that a later 422
        // is not taken for that closing.
        m_cierreIncierto->reset();
        co_return cerrada;
    } catch (...) {
        // Everything is caught, not just ApiError, because an unreadable answer may arrive as
        // another type. The failure is judged below and rethrown in either case. There is room for
        // one note: an uncertain closing of another register replaces it.
        fallo = std::current_exception();
    }
    // No answer, an unreadable one, or a 2xx whose register cannot be read: the backend may have closed. The first
    // such closing of the register is the one it would have taken.
    if (esEscrituraIncierta(fallo) && !(*m_cierreIncierto && (*m_cierreIncierto)->cajaId == cajaId))
        *m_cierreIncierto = CierreIncierto{cajaId, montoFinalDeclarado};
    std::rethrow_exception(fallo);
}

QCoro::Task<CajaModel> CajaRepository::cierreYaHecho(std::optional<QString> cajaId, qint64 montoFinalDeclarado) {
    // Prefers the register as the backend closed it. Only the page that historial gives is
    // searched, and an entry with the right id that is still open does not count.
    if (cajaId) {
        try {
            const PaginatedResponse<CajaModel> pagina = co_await api().historial();
            for (const CajaModel& caja : pagina.data())
                if (caja.id == *cajaId && !caja.estaAbierta()) co_return caja;
        } catch (const std::exception& e) {
            // The closing is already known to have happened, so failing to read the history is
            // only logged; throwing here would report a finished closing as failed.
            qInfo().noquote() << QStringLiteral("CajaRepository.cerrar(): no se pudo leer el historial: ") +
                                     textoParaElRegistro(QString::fromUtf8(e.what()));
        }
    }
    // Reached without an id, without a match or without a history. The calculated total and the
    // difference are left unset, because only the backend's register could give them.
    CajaModel cerrada;
    cerrada.id = cajaId.value_or(QString());
    cerrada.montoFinalDeclarado = montoFinalDeclarado;
    cerrada.estado = CajaModel::kEstadoCerrada;
    co_return cerrada;
}

QCoro::Task<CajaModel> CajaRepository::cerrarOffline(QString id, QString deviceId, qint64 montoFinalDeclarado) {
    const std::optional<LocalCaja> caja = co_await cajaAbiertaParaEscribir(deviceId);
    const QDateTime momento = ahora();
    // The row's change, the queued operation and the mark of its unanswered send are gathered here
    // and reach the database in one call.
    SqlBatch lote;
    // Without a local row there is nothing to update, yet the closing is still queued, under an
    // entity id made up for it by nuevoId.
    if (caja) {
        LocalCajasCompanion cambios;
        cambios.montoFinalDeclarado = montoFinalDeclarado;
        cambios.estado = CajaModel::kEstadoCerrada;
        cambios.cerradaEn = momento;
        cambios.pendienteSync = true;
        lote.update(m_db->localCajas(), cambios, LocalCajas::id.equals(caja->id));
    }

    // The backend closes the device's open register: the payload names no register, only the device; its "id"
    // is the operation's.
    const QString entidad = caja ? caja->id : nuevoId();
    Json payload = Json::object();
    payload["id"] = id;
    payload["monto_final_declarado"] = montoFinalDeclarado;
    payload["device_id"] = deviceId;
    payload["ocurrida_en"] = fechaIsoUtc(momento);
    encolarOperacion(lote, *m_db, TipoOperacionOffline::cerrarCaja, entidad, payload, momento);
    // Queued only after its online send got no answer: the backend may have closed the register already, and a
    // replay then refused because none is open is that closing's own success.
    anotarCierreSinRespuesta(lote, entidad, momento);
    // Until here lote was only being filled, so an exception before this line leaves the
    // register's row and the queue as they were.
    co_await m_db->batch(lote);

    // Without a local row the id is empty and the initial amount 0; these stand for "not known
    // here", not for a register that started with nothing.
    CajaModel cerrada;
    cerrada.id = caja ? caja->id : QString();
    cerrada.montoInicial = caja ? caja->montoInicial : 0;
    cerrada.montoFinalDeclarado = montoFinalDeclarado;
    cerrada.estado = CajaModel::kEstadoCerrada;
    cerrada.cerradaAt = momento;
    cerrada.nombreDispositivo = caja ? caja->nombreDispositivo : std::nullopt;
    cerrada.pendienteSync = true;
    co_return cerrada;
}

// ---- Local copy --------------------------------------------------------------------------------

QCoro::Task<std::optional<LocalCaja>> CajaRepository::cajaAbiertaLocal(QString deviceId) {
    const SqlQuery consulta{.where = LocalCajas::estado.equals(CajaModel::kEstadoAbierta) &&
                                     LocalCajas::deviceId.equals(deviceId)};
    const QList<LocalCaja> filas = co_await m_db->localCajas().select(consulta);
    // Two open registers for one device stop the operation instead of picking one, since a
    // movement or closing could land on the wrong register. No row at all is an ordinary case and
    // gives none.
    if (filas.size() > 1)
        throw DatabaseException(
            QStringLiteral("Hay más de una caja abierta de este dispositivo en los datos locales."));
    if (filas.isEmpty()) co_return std::nullopt;
    co_return filas.first();
}

// The lookup for the routes about to write: the business is checked first, so that no register is
// chosen from a copy that belongs to another one.
QCoro::Task<std::optional<LocalCaja>> CajaRepository::cajaAbiertaParaEscribir(QString deviceId) {
    const std::optional<QString> negocio = negocioActual();
    co_await exigirNegocioLocal(*m_db, negocio);
    co_return co_await cajaAbiertaLocal(std::move(deviceId));
}

// Cuts the time to whole seconds: 10:15:30.900 becomes 10:15:30. The result is in the machine's
// local time, which is why payloads pass it through fechaIsoUtc.
QDateTime CajaRepository::ahora() const { return QDateTime::fromSecsSinceEpoch(m_clock->nowUtc().toSecsSinceEpoch()); }

// An unset callback counts as no business; calling an empty std::function would throw
// std::bad_function_call.
std::optional<QString> CajaRepository::negocioActual() const {
    return m_negocioActual ? m_negocioActual() : std::nullopt;
}

QCoro::Task<std::optional<QString>> CajaRepository::nombreDelMostrador() const { return m_storage.getDeviceNombre(); }

// The name is passed on as typed; abrir does the trimming and drops a blank one when it reads it.
QCoro::Task<void> CajaRepository::guardarNombreDelMostrador(QString nombre) const {
    return m_storage.saveDeviceNombre(std::move(nombre));
}
