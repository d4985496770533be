/*
 * Replays the queue of offline operations against the backend: it reads the pending rows once,
 * posts each to the path of its type and settles that row by the answer before it goes on to the
 * next. An accepted row leaves the queue in the same batch that clears the sync mark of its local
 * record, a refused one stays as "fallida" with its reason, and a passing failure ends the run
 * with the row untouched. What is left pending in the table is where the next run starts.
 */
#include "services/sync_service.h"

#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

const QString kPendiente = QStringLiteral("pendiente");
const QString kFallida = QStringLiteral("fallida");

QString rutaDe(const QString& tipo) {
    if (tipo == TipoOperacionOffline::crearCliente) return QStringLiteral("/clientes");
    if (tipo == TipoOperacionOffline::abrirCaja) return QStringLiteral("/caja/abrir");
    if (tipo == TipoOperacionOffline::registrarMovimiento) return QStringLiteral("/caja/movimiento");
    if (tipo == TipoOperacionOffline::crearVenta) return QStringLiteral("/ventas");
    if (tipo == TipoOperacionOffline::cerrarCaja) return QStringLiteral("/caja/cerrar");
    throw std::runtime_error("Tipo de operación offline desconocido: " + tipo.toStdString());
}

// Throws outside the replay's try block, so a bad payload ends the run before its row is posted.
// Valid JSON is not enough: "[1]" parses but is refused, since it is not an object.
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

// How the backend took one operation.
enum class Desenlace { Aceptada, Detener, Rechazada };

}  // namespace

QString textoDelRechazo(const QByteArray& cuerpo, const QString& mensaje) {
    if (!cuerpo.isEmpty()) return QString::fromUtf8(cuerpo);
    if (!mensaje.isEmpty()) return mensaje;
    return QStringLiteral("Error desconocido");
}

bool esRechazoPasajero(int status) {
    // A 503 gives true and the row waits; a 422 gives false and the row becomes "fallida".
    return (status >= 300 && status <= 399) || status == 401 || status == 408 || status == 429 ||
           (status >= 500 && status <= 599);
}

SyncService::SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> api, SesionActual sesionActual)
    : m_db(std::move(db)), m_api(std::move(api)), m_sesionActual(std::move(sesionActual)) {}

std::optional<SyncService::Sesion> SyncService::sesionActual() const {
    // Calling an empty std::function would throw; without a provider there is simply no session,
    // and nothing is sent.
    return m_sesionActual ? m_sesionActual() : std::nullopt;
}

// Compares the business, not the person: another user of the same business lets the replay go on,
// while a sign-out gives nullopt, which never equals a session.
bool SyncService::puedeEnviar(const Sesion& inicial) const { return m_api->hasToken() && sesionActual() == inicial; }

QCoro::Task<void> SyncService::reproducirOperacionesPendientes() {
    if (m_reproduciendo) co_return;
    m_reproduciendo = true;
    struct Fin {
        bool& enCurso;
        // Runs on each co_return and on exceptions too; otherwise the flag would stay set and
        // later replays would return at once.
        ~Fin() { enCurso = false; }
    } fin{m_reproduciendo};

    // Without a session the operations would be rejected and lost: they wait for the next sign-in. Without a known
    // user (a token restored before its user is read) they could go to another business: they wait as well. A user
    // whose record has no business id is not held back: the backend need not send one.
    if (!m_api->hasToken()) co_return;
    const std::optional<Sesion> sesion = sesionActual();
    if (!sesion) co_return;
    auto asegurar = asegurarNegocioLocal(*m_db, sesion->negocio);
    if (!co_await std::move(asegurar)) co_return;

    // Ascending id keeps the order of queuing, so an opening queued before its movements is posted
    // before them.
    const SqlQuery consulta{.where = OperacionesPendientes::estado.equals(kPendiente),
                            .orderBy = {OperacionesPendientes::id.asc()}};
    auto lectura = m_db->operacionesPendientes().select(consulta);
    const QList<OperacionesPendiente> filas = co_await std::move(lectura);

    for (const OperacionesPendiente& fila : filas) {
        // Signed out, or signed in to another business, since the replay began: the rest waits.
        if (!puedeEnviar(*sesion)) co_return;

        auto envio = reproducirUna(fila.tipoOperacion, payloadDe(fila));
        std::optional<ApiError> fallo;
        try {
            co_await std::move(envio);
        } catch (const ApiError& e) {
            // The failure is copied out because co_await is not allowed inside a catch handler,
            // and settling the row needs it.
            fallo = e;
        }

        Desenlace desenlace = Desenlace::Aceptada;
        if (fallo) {
            // hasResponse() goes first, as a status means something only with an answer. An
            // ApiError with status 200 matches neither branch and stays Aceptada.
            if (!fallo->hasResponse() || esRechazoPasajero(fallo->status())) desenlace = Desenlace::Detener;
            else if (fallo->status() < 200 || fallo->status() > 299) desenlace = Desenlace::Rechazada;
        }

        if (desenlace == Desenlace::Detener) co_return;
        if (desenlace == Desenlace::Aceptada) {
            // One transaction: the queue row never goes without its local row being marked.
            SqlBatch lote;
            lote.deleteWhere(m_db->operacionesPendientes(), OperacionesPendientes::id.equals(fila.id));
            marcarEntidadSincronizada(lote, fila.tipoOperacion, fila.entidadLocalId);
            auto confirmacion = m_db->batch(lote);
            co_await std::move(confirmacion);
        } else {
            OperacionesPendientesCompanion cambio;
            cambio.estado = kFallida;
            // With intentos 0 the row is stored with 1. Its new state takes it out of the pending
            // filter, and the loop continues with the next row.
            cambio.intentos = fila.intentos + 1;
            cambio.ultimoError = textoDelRechazo(fallo->rawBody(), fallo->message());
            const auto filtro = OperacionesPendientes::id.equals(fila.id);
            auto rechazo = m_db->operacionesPendientes().update(cambio, filtro);
            co_await std::move(rechazo);
        }
    }
}

// Both parameters are taken by value, so the coroutine frame owns them while the request is under
// way.
QCoro::Task<ApiResponse> SyncService::reproducirUna(QString tipo, Json payload) {
    ApiRequest pedido;
    pedido.method = "POST";
    pedido.path = rutaDe(tipo);
    pedido.body = std::move(payload);
    pedido.format = ResponseFormat::Bytes;  // an accepted operation is not read back: the pull brings it
    auto respuesta = m_api->send(std::move(pedido));
    co_return co_await std::move(respuesta);
}

void SyncService::marcarEntidadSincronizada(SqlBatch& lote, const QString& tipo, const QString& entidadLocalId) const {
    const auto marcar = [&](const auto& tabla, const auto& columnaId) {
        // decltype gives a const reference, which has no nested types; it must be stripped to
        // reach the table's Companion.
        typename std::remove_cvref_t<decltype(tabla)>::Companion cambio;
        cambio.pendienteSync = false;
        lote.update(tabla, cambio, columnaId.equals(entidadLocalId));
    };
    if (tipo == TipoOperacionOffline::crearVenta) {
        marcar(m_db->localVentas(), LocalVentas::id);
    } else if (tipo == TipoOperacionOffline::crearCliente) {
        marcar(m_db->localClientes(), LocalClientes::id);
    } else if (tipo == TipoOperacionOffline::abrirCaja || tipo == TipoOperacionOffline::cerrarCaja) {
        // Opening and closing share a table, so either one clears the mark of its register's row.
        marcar(m_db->localCajas(), LocalCajas::id);
    } else if (tipo == TipoOperacionOffline::registrarMovimiento) {
        marcar(m_db->localCajaMovimientos(), LocalCajaMovimientos::id);
    }
}
