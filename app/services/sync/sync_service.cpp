#include "services/sync/sync_service.h"

#include "core/async/lanzar.h"
#include "core/json/json.h"
#include "core/offline/negocio_local.h"
#include "core/offline/operacion_offline.h"
#include "core/offline/sql_transaccion.h"
#include "services/caja_api_service.h"
#include "services/sync/cierre_incierto.h"
#include "services/sync/sync_pull.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QHash>
#include <QObject>
#include <QSet>

#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

const QString kPendiente = QStringLiteral("pendiente");
const QString kFallida = QStringLiteral("fallida");

// The local table whose row an operation made or changed; empty for another type.
QString tablaLocalDe(const QString& tipo) {
    const OperacionOffline* operacion = operacionOffline(tipo);
    return operacion ? operacion->tablaLocal().name() : QString();
}

Json payloadDe(const OperacionesPendiente& fila) {
    const std::string texto = fila.payload.toStdString();
    Json payload = parsearJsonExterno(texto);
    if (payload.is_discarded() || !payload.is_object()) {
        throw FormatoInvalido(QStringLiteral("La operación offline %1 (%2) no tiene un objeto JSON como contenido")
                                  .arg(fila.id)
                                  .arg(fila.tipoOperacion)
                                  .toStdString());
    }
    return payload;
}

QString huellaDe(const OperacionesPendiente& fila) {
    return huellaDeOperacion(fila.tipoOperacion, fila.entidadLocalId, fila.ocurridaEn);
}

// How the backend took one operation.
enum class Desenlace { Aceptada, Detener, Rechazada };

using Sentencia = std::pair<QString, QList<SqlValue>>;

// The column of every entity table but the sale lines.
constexpr SqlColumn<bool> kPendienteSync{"pendiente_sync"};

// `escribir` inside one write transaction on the worker, after checking that the local copy still belongs to the
// business the cycle began with (an offline write of another business may have switched it meanwhile).
template <typename F>
void enLaCopiaDelNegocio(SqliteConnection& c, const std::optional<Sentencia>& leerNegocio, const QString& negocio,
                         F&& escribir) {
    enTransaccion(c, [&] {
        if (leerNegocio) {
            std::optional<QString> registrado;
            c.forEachRow(leerNegocio->first, leerNegocio->second,
                         [&](const QList<SqlValue>& v) { registrado = SyncMeta::schema().readValues(v).valor; });
            if (registrado != negocio)
                throw DatabaseException(
                    QStringLiteral("La copia local pasó a otro negocio durante la sincronización."));
        }
        escribir();
    });
}

// The read of the recorded business, when the session has one.
std::optional<Sentencia> lecturaDelNegocio(const std::optional<QString>& negocio) {
    if (!negocio || negocio->isEmpty()) return std::nullopt;
    return SyncMeta::schema().info().selectSql({.where = SyncMeta::clave.equals(kClaveNegocioLocal)});
}

// Writes one pulled list in one job: the ids of the table's pending rows are read in the same transaction, so an
// offline write can never land between that read and the rows that would overwrite it; nor are the rows that a
// replay delivered while the pull ran (`entregadas`, asked on the worker) overwritten by an answer from before
// they reached the backend. The rows written are let go through `soltar`, off the UI thread.
QCoro::Task<void> escribirLista(AppDatabase& db, std::shared_ptr<RespuestaDelPull> respuesta, std::size_t indice,
                                std::optional<QString> negocio, std::function<QSet<QString>(const QString&)> entregadas,
                                std::function<void(std::size_t)> soltar) {
    const ListaDelPull& lista = respuesta->listas.at(indice);
    if (lista.fallo) throw *lista.fallo;
    if (lista.filas.isEmpty()) co_return;
    std::optional<Sentencia> pendientes;
    if (lista.conPendientes) {
        pendientes = lista.tabla->selectSql({.where = kPendienteSync.equals(true)});
    }
    co_await db.run<void>(
        [respuesta, indice, pendientes, leerNegocio = lecturaDelNegocio(negocio), negocio = negocio.value_or(QString()),
         busqueda = db.indiceArticulos(), entregadas, soltar](SqliteConnection& c) {
            const ListaDelPull& lista = respuesta->listas.at(indice);
            enLaCopiaDelNegocio(c, leerNegocio, negocio, [&] {
                QSet<QString> ids;
                if (pendientes) {
                    // The key is the first column of every entity table.
                    c.forEachRow(pendientes->first, pendientes->second,
                                 [&](const QList<SqlValue>& v) { ids.insert(fromSqlValue<QString>(v.at(0))); });
                    ids.unite(entregadas(lista.tabla->name()));
                }
                for (const QList<SqlValue>& fila : lista.filas) {
                    if (!ids.isEmpty() && ids.contains(lista.idDe(fila))) continue;
                    c.execute(lista.sql, fila);
                }
                // The articles' search index takes in what was just written, in the same transaction.
                busqueda->ponerAlDia(c);
            });
            // Written: its memory goes now, and never on the UI thread.
            soltar(indice);
        },
        {lista.tabla->name()});
}

}  // namespace

QString textoDelRechazo(const QByteArray& cuerpo, const QString& mensaje) {
    if (!cuerpo.isEmpty()) return QString::fromUtf8(cuerpo);
    if (!mensaje.isEmpty()) return mensaje;
    return QStringLiteral("Error desconocido");
}

QString textoDeLaDetencion(const QString& tipo, int status) {
    const OperacionOffline* operacion = operacionOffline(tipo);
    const QString nombre = operacion ? operacion->nombre : QStringLiteral("una operación (%1)").arg(tipo);
    return QStringLiteral("No se pudo enviar %1: el servidor respondió %2").arg(nombre).arg(status);
}

QString textoSinRespuesta(qint64 pendientes) {
    if (pendientes == 1) return QStringLiteral("El servidor no respondió: queda 1 operación sin enviar.");
    return QStringLiteral("El servidor no respondió: quedan %1 operaciones sin enviar.").arg(pendientes);
}

// The local rows that replays delivered while a pull runs, by table. Written on the UI thread, read on the worker.
struct SyncService::EntregadasDuranteElPull {
    void anotar(const QString& tabla, const QString& id) {
        if (tabla.isEmpty()) return;
        const std::lock_guard<std::mutex> cierre(m);
        ids[tabla].insert(id);
    }
    QSet<QString> de(const QString& tabla) const {
        const std::lock_guard<std::mutex> cierre(m);
        return ids.value(tabla);
    }
    mutable std::mutex m;
    QHash<QString, QSet<QString>> ids;
};

// The cycle that runs now: what its replays met, and the replays started while it runs.
struct SyncService::Ciclo {
    std::optional<QString> detenida;  // the first stop on an answer
    bool sinRespuesta = false;        // a send got no answer
    qint64 ultimaLeida = 0;           // the highest queue id a replay of this cycle took
    std::deque<QCoro::Task<Recorrido>> adelantados;

    void anotar(const Recorrido& r) {
        if (!detenida) detenida = r.detenida;
        sinRespuesta = sinRespuesta || r.sinRespuesta;
    }
};

bool esRechazoPasajero(int status) {
    return (status >= 300 && status <= 399) || status == 401 || status == 408 || status == 429 ||
           (status >= 500 && status <= 599);
}

SyncService::SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> api, SecureStorageService storage,
                         SesionActual sesionActual)
    : SyncService(std::move(db), std::move(api), std::move(sesionActual)) {
    m_storage.emplace(std::move(storage));
}

SyncService::SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> api, SesionActual sesionActual)
    : m_db(std::move(db)),
      m_api(std::move(api)),
      m_syncApi(m_api),
      m_sesionActual(std::move(sesionActual)),
      m_oyente(std::make_unique<QObject>()) {
    QObject::connect(m_db.get(), &SqlDatabase::tablesUpdated, m_oyente.get(), [this](const QSet<QString>& tablas) {
        if (tablas.contains(OperacionesPendientes::schema().info().name())) alCambiarLaCola();
    });
}

SyncService::~SyncService() = default;

void SyncService::setAlEntregar(std::function<void(const QList<Entregada>&)> alEntregar) {
    m_alEntregar = std::move(alEntregar);
}

SecureStorageService& SyncService::storage() {
    if (!m_storage) m_storage.emplace();
    return *m_storage;
}

std::optional<SyncService::Sesion> SyncService::sesionActual() const {
    return m_sesionActual ? m_sesionActual() : std::nullopt;
}

bool SyncService::puedeEnviar(const Sesion& inicial) const { return m_api->hasToken() && sesionActual() == inicial; }

QCoro::Task<std::optional<QString>> SyncService::reproducirOperacionesPendientes() {
    co_return (co_await reproducir([](const OperacionesPendiente&) { return true; })).detenida;
}

QCoro::Task<SyncService::PendientesDeCaja> SyncService::enviarOperacionesDeCaja(QString deviceId) {
    const auto deCaja = [deviceId](const OperacionesPendiente& fila) {
        const OperacionOffline* operacion = operacionOffline(fila.tipoOperacion);
        if (!operacion || operacion->cuerpo != CuerpoOffline::delDispositivo) return false;
        const Json payload = parsearJsonExterno(fila.payload.toStdString());
        return payload.is_object() && payload.value("device_id", Json()) == Json(deviceId.toStdString());
    };
    const Recorrido hecho = co_await reproducir(deCaja);

    const SqlQuery consulta{.where = OperacionesPendientes::estado.equals(kPendiente)};
    const QList<OperacionesPendiente> filas = co_await m_db->operacionesPendientes().select(consulta);
    PendientesDeCaja quedan;
    quedan.sinRespuesta = hecho.sinRespuesta;
    for (const OperacionesPendiente& fila : filas)
        if (deCaja(fila)) ++quedan.pendientes;
    co_return quedan;
}

QCoro::Task<SyncService::Recorrido> SyncService::reproducir(std::function<bool(const OperacionesPendiente&)> incluir) {
    if (m_reproduciendo) {
        // Asked for while a cycle runs: what was queued meanwhile goes right after this replay (see alCambiarLaCola).
        if (m_ciclo) m_otraPasada = true;
        co_return Recorrido{};
    }
    m_reproduciendo = true;
    m_otraPasada = false;
    Recorrido hecho;
    std::exception_ptr fallo;
    try {
        co_await recorrer(std::move(incluir), hecho);
    } catch (...) {
        fallo = std::current_exception();
    }
    m_reproduciendo = false;
    // What reached the backend is told even when the replay then failed.
    if (!hecho.entregadas.isEmpty() && m_alEntregar) m_alEntregar(hecho.entregadas);
    // Queued while it ran, during a cycle: sent now, unless the backend has just stopped answering.
    if (std::exchange(m_otraPasada, false) && !fallo && !hecho.detenida && !hecho.sinRespuesta) alCambiarLaCola();
    if (fallo) std::rethrow_exception(fallo);
    co_return hecho;
}

QCoro::Task<void> SyncService::recorrer(std::function<bool(const OperacionesPendiente&)> incluir, Recorrido& hecho) {
    // Without a session the operations would be rejected and lost: they wait for the next sign-in. Without a known
    // user (a token restored before its user is read) they could go to another business: they wait as well. A user
    // whose record has no business id is not held back: the backend need not send one.
    if (!m_api->hasToken()) co_return;
    const std::optional<Sesion> sesion = sesionActual();
    if (!sesion) co_return;
    if (!co_await asegurarNegocioLocal(*m_db, sesion->negocio)) co_return;

    const SqlQuery consulta{.where = OperacionesPendientes::estado.equals(kPendiente),
                            .orderBy = {OperacionesPendientes::id.asc()}};
    const QList<OperacionesPendiente> filas = co_await m_db->operacionesPendientes().select(consulta);
    QHash<QString, QString> sinRespuestaAntes;
    for (const SyncMetaData& meta : co_await m_db->syncMeta().select())
        if (meta.clave.startsWith(kPrefijoMarcaSinRespuesta)) sinRespuestaAntes.insert(meta.clave, meta.valor);
    if (m_ciclo)
        for (const OperacionesPendiente& fila : filas)
            if (incluir(fila)) m_ciclo->ultimaLeida = std::max(m_ciclo->ultimaLeida, fila.id);

    for (const OperacionesPendiente& fila : filas) {
        if (!incluir(fila)) continue;
        // Signed out, or signed in to another business, since the replay began: the rest waits.
        if (!puedeEnviar(*sesion)) co_return;
        const QString marca = kPrefijoMarcaSinRespuesta + QString::number(fila.id);

        const Json payload = payloadDe(fila);
        std::optional<ApiError> fallo;
        try {
            co_await reproducirUna(fila.tipoOperacion, payload);
        } catch (const ApiError& e) {
            fallo = e;
        }

        Desenlace desenlace = Desenlace::Aceptada;
        if (fallo) {
            if (!fallo->hasResponse() || esRechazoPasajero(fallo->status()))
                desenlace = Desenlace::Detener;
            else if (fallo->status() < 200 || fallo->status() > 299)
                desenlace = Desenlace::Rechazada;
        }
        if (desenlace == Desenlace::Rechazada) {
            if (co_await yaAplicada(fila, sinRespuestaAntes.value(marca) == huellaDe(fila)))
                desenlace = Desenlace::Aceptada;
        }

        if (desenlace == Desenlace::Detener) {
            if (!fallo->hasResponse()) {
                // The backend may have applied it: recorded, so that a refusal of the next send can be told apart.
                co_await m_db->syncMeta().insertOrUpdate(SyncMetaCompanion::insert(marca, huellaDe(fila)));
                hecho.sinRespuesta = true;
                co_return;
            }
            hecho.detenida = textoDeLaDetencion(fila.tipoOperacion, fallo->status());
            co_return;
        }
        // One transaction: the queue row never goes without its local row being marked, nor leaves its record.
        SqlBatch lote;
        lote.deleteWhere(m_db->syncMeta(), SyncMeta::clave.equals(marca));
        if (desenlace == Desenlace::Aceptada) {
            lote.deleteWhere(m_db->operacionesPendientes(), OperacionesPendientes::id.equals(fila.id));
            marcarEntidadSincronizada(lote, fila.tipoOperacion, fila.entidadLocalId);
            // A pull under way asked before this reached the backend: it leaves the local row as it is.
            if (m_entregadasDuranteElPull)
                m_entregadasDuranteElPull->anotar(tablaLocalDe(fila.tipoOperacion), fila.entidadLocalId);
        } else {
            OperacionesPendientesCompanion cambio;
            cambio.estado = kFallida;
            cambio.intentos = fila.intentos + 1;
            cambio.ultimoError = textoDelRechazo(fallo->rawBody(), fallo->message());
            lote.update(m_db->operacionesPendientes(), cambio, OperacionesPendientes::id.equals(fila.id));
        }
        co_await m_db->batch(lote);
        if (desenlace == Desenlace::Aceptada) hecho.entregadas.append(Entregada{fila.tipoOperacion, payload});
    }
}

void SyncService::alCambiarLaCola() {
    if (!m_ciclo) return;  // outside a cycle the next one sends it
    if (m_reproduciendo) {
        m_otraPasada = true;
        return;
    }
    m_ciclo->adelantados.push_back(enviarLoEncolado(m_ciclo));
}

QCoro::Task<SyncService::Recorrido> SyncService::enviarLoEncolado(std::shared_ptr<Ciclo> ciclo) {
    // Only what no replay of this cycle took yet calls for one: the queue also changes as the replay empties it.
    const QList<SqlRow> maximo = co_await m_db->customSelect(
        QStringLiteral("SELECT max(\"%1\") FROM \"%2\" WHERE \"%3\" = ?")
            .arg(OperacionesPendientes::id.name(), OperacionesPendientes::schema().info().name(),
                 OperacionesPendientes::estado.name()),
        {toSqlValue(kPendiente)});
    if (maximo.isEmpty() || isSqlNull(maximo.first().value(0)) ||
        fromSqlValue<qint64>(maximo.first().value(0)) <= ciclo->ultimaLeida)
        co_return Recorrido{};
    co_return co_await reproducir([](const OperacionesPendiente&) { return true; });
}

QCoro::Task<bool> SyncService::yaAplicada(const OperacionesPendiente& fila, bool sinRespuestaAntes) {
    // Only a closing can be refused for having been applied: the other writes carry the id of their action, which
    // the backend takes as the same write.
    const OperacionOffline* operacion = operacionOffline(fila.tipoOperacion);
    if (!operacion || operacion->rechazo != RechazoOffline::quizaYaAplicada || !sinRespuestaAntes) co_return false;
    const Json payload = payloadDe(fila);
    const Json device = payload.value("device_id", Json());
    if (!device.is_string()) co_return false;
    const bool ninguna =
        co_await sinCajaAbierta(CajaApiService(m_api), QString::fromStdString(device.get<std::string>()));
    if (ninguna)
        qInfo().noquote() << QStringLiteral(
                                 "Sincronización: el cierre de caja de la operación %1 ya se había aplicado "
                                 "(se envió antes sin respuesta y no hay caja abierta en el dispositivo); "
                                 "se da por enviado.")
                                 .arg(fila.id);
    co_return ninguna;
}

QCoro::Task<ApiResponse> SyncService::reproducirUna(QString tipo, Json payload) {
    ApiRequest pedido;
    pedido.method = "POST";
    const OperacionOffline* operacion = operacionOffline(tipo);
    if (!operacion) throw std::runtime_error("Tipo de operación offline desconocido: " + tipo.toStdString());
    pedido.path = operacion->ruta;
    pedido.body = std::move(payload);
    pedido.format = ResponseFormat::Bytes;  // an accepted operation is not read back: the pull brings it
    co_return co_await m_api->send(std::move(pedido));
}

void SyncService::marcarEntidadSincronizada(SqlBatch& lote, const QString& tipo, const QString& entidadLocalId) const {
    if (const OperacionOffline* operacion = operacionOffline(tipo))
        operacion->marcarSincronizada(lote, *m_db, entidadLocalId);
}

// ---- The cycle -------------------------------------------------------------------------------------------

SyncService::Sesion SyncService::sesionParaEnviar() const {
    const std::optional<Sesion> sesion = sesionActual();
    // Signed out, or a restored token whose user is not read yet: nothing goes out, nothing is written into a copy
    // that may belong to another business.
    if (!m_api->hasToken() || !sesion) throw std::runtime_error(kMensajeSinSesion.toStdString());
    return *sesion;
}

QCoro::Task<void> SyncService::sincronizar() {
    auto ciclo = std::make_shared<Ciclo>();
    m_ciclo = ciclo;
    struct Fin {
        std::shared_ptr<Ciclo>& enCurso;
        const Ciclo* este;
        ~Fin() {
            if (enCurso.get() == este) enCurso.reset();
        }
    } fin{m_ciclo, ciclo.get()};

    ciclo->anotar(co_await reproducir([](const OperacionesPendiente&) { return true; }));
    std::exception_ptr fallo;
    bool sinSesion = false;
    try {
        const Sesion sesion = sesionParaEnviar();
        try {
            co_await pushPendientes(sesion);
            co_await pull(sesion);
        } catch (...) {
            fallo = std::current_exception();
        }
    } catch (...) {
        fallo = std::current_exception();
        sinSesion = true;
    }
    // The replays started while the push and the pull ran end before the cycle does: their outcome is the cycle's.
    while (!ciclo->adelantados.empty()) {
        QCoro::Task<Recorrido> adelantado = std::move(ciclo->adelantados.front());
        ciclo->adelantados.pop_front();
        try {
            ciclo->anotar(co_await std::move(adelantado));
        } catch (...) {
            if (!fallo) fallo = std::current_exception();
        }
    }
    if (m_ciclo == ciclo) m_ciclo.reset();

    if (sinSesion) std::rethrow_exception(fallo);
    if (ciclo->detenida) {
        // The replay's stop came first and is what the cycle says; a later failure is only logged.
        if (fallo)
            qWarning().noquote() << QStringLiteral("Sincronización: tras detenerse la cola, falló también: ") +
                                        mensajeDeExcepcion(fallo);
        // A queue held back by an answer is never a success, even when the rest went through.
        throw std::runtime_error(ciclo->detenida->toStdString());
    }
    if (fallo) std::rethrow_exception(fallo);
    if (ciclo->sinRespuesta) {
        // Neither is a queue left waiting because the backend did not answer.
        const qint64 esperan =
            co_await m_db->operacionesPendientes().count(OperacionesPendientes::estado.equals(kPendiente));
        if (esperan > 0) throw std::runtime_error(textoSinRespuesta(esperan).toStdString());
    }
}

QCoro::Task<void> SyncService::pushPendientes(Sesion sesion) {
    co_await exigirNegocioLocal(*m_db, sesion.negocio);

    const SqlQuery consulta{.where = SyncQueueItems::tabla.equals(QStringLiteral("articulos")),
                            .orderBy = {SyncQueueItems::id.asc()}};
    const QList<SyncQueueItem> filas = co_await m_db->syncQueueItems().select(consulta);
    if (filas.isEmpty()) co_return;

    const QString deviceId = co_await storage().getOrCreateDeviceId();

    Json articulos = Json::array();
    for (const SyncQueueItem& fila : filas) {
        Json payload = parsearJsonExterno(fila.payload.toStdString());
        if (payload.is_discarded() || !payload.is_object()) {
            throw FormatoInvalido(QStringLiteral("El cambio de artículo %1 (%2) no tiene un objeto JSON como contenido")
                                      .arg(fila.id)
                                      .arg(fila.entidadId)
                                      .toStdString());
        }
        articulos.push_back(std::move(payload));
    }
    co_await m_syncApi.push(Json{{"articulos", std::move(articulos)}}, deviceId);

    // Built here, run together on the worker.
    QList<SqlWrite> borrar;
    QList<QString> enviados;
    for (const SyncQueueItem& fila : filas) {
        borrar.append(SqlWrite::remove(SyncQueueItems::schema().info(), SyncQueueItems::id.equals(fila.id)));
        if (!enviados.contains(fila.entidadId)) enviados.append(fila.entidadId);
    }
    LocalArticulosCompanion sincronizado;
    sincronizado.pendienteSync = false;
    QList<std::pair<QString, SqlWrite>> marcar;
    for (const QString& id : enviados) {
        marcar.append(
            {id, SqlWrite::update(LocalArticulos::schema().info(), LocalArticulos::schema().columnMap(sincronizado),
                                  LocalArticulos::id.equals(id))});
    }
    const Sentencia encolados = SyncQueueItems::schema().info().selectSql({});
    co_await m_db->run<void>(
        [borrar, marcar, encolados, leerNegocio = lecturaDelNegocio(sesion.negocio),
         negocio = sesion.negocio.value_or(QString())](SqliteConnection& c) {
            enLaCopiaDelNegocio(c, leerNegocio, negocio, [&] {
                for (const SqlWrite& w : borrar) w.run(c);
                // An article queued again while the push ran keeps its flag: its change is still to be sent.
                QSet<QString> siguenEnCola;
                c.forEachRow(encolados.first, encolados.second, [&](const QList<SqlValue>& v) {
                    siguenEnCola.insert(SyncQueueItems::schema().readValues(v).entidadId);
                });
                for (const auto& [id, w] : marcar)
                    if (!siguenEnCola.contains(id)) w.run(c);
            });
        },
        {SyncQueueItems::schema().info().name(), LocalArticulos::schema().info().name()});
}

QCoro::Task<std::optional<QString>> SyncService::leerUltimoPull() {
    const SqlQuery consulta{.where = SyncMeta::clave.equals(kClaveUltimoPull)};
    const std::optional<SyncMetaData> fila = co_await m_db->syncMeta().selectSingle(consulta);
    co_return fila ? std::optional<QString>(fila->valor) : std::nullopt;
}

QCoro::Task<void> SyncService::guardarUltimoPull(QString serverTime, std::optional<QString> negocio) {
    const SqlWrite w =
        SqlWrite::insertOrUpdate(SyncMeta::schema().info(),
                                 SyncMeta::schema().columnMap(SyncMetaCompanion::insert(kClaveUltimoPull, serverTime)));
    co_await m_db->run<void>(
        [w, leerNegocio = lecturaDelNegocio(negocio), negocio = negocio.value_or(QString())](SqliteConnection& c) {
            enLaCopiaDelNegocio(c, leerNegocio, negocio, [&] { w.run(c); });
        },
        w.tables());
}

QCoro::Task<void> SyncService::pull(Sesion sesion) {
    co_await exigirNegocioLocal(*m_db, sesion.negocio);

    const std::optional<QString> marca = co_await leerUltimoPull();
    // From the request on, what a replay delivers is newer than this answer.
    auto entregadas = std::make_shared<EntregadasDuranteElPull>();
    m_entregadasDuranteElPull = entregadas;
    struct Fin {
        std::shared_ptr<EntregadasDuranteElPull>& enCurso;
        const EntregadasDuranteElPull* este;
        ~Fin() {
            if (enCurso.get() == este) enCurso.reset();
        }
    } fin{m_entregadasDuranteElPull, entregadas.get()};
    const auto entregadasEn = [entregadas](const QString& tabla) { return entregadas->de(tabla); };
    QByteArray cuerpo = co_await m_syncApi.pull(marca);

    // A large answer takes a while to read, and to free: never on the UI thread. Each list is written as soon as it
    // is read, while the next ones are read, once the answer as a whole is known to be good.
    const LecturaDelPull lectura(std::move(cuerpo));
    const FormaDelPull forma = co_await lectura.forma();

    const std::shared_ptr<RespuestaDelPull> leida = lectura.respuesta();
    for (std::size_t i = 0; i < leida->listas.size(); ++i) {
        co_await lectura.lista(i, forma);
        co_await escribirLista(*m_db, leida, i, sesion.negocio, entregadasEn, lectura.soltador());
    }
    co_await guardarUltimoPull(forma.serverTime, sesion.negocio);
}
