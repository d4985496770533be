#include "core/realtime/reverb_client.h"

#include "core/async/lanzar.h"
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "core/realtime/websocket_client.h"

#include <QDebug>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr auto kEventoCodigo = "codigo.escaneado";
constexpr auto kEsperaReconexion = 1s;
constexpr std::chrono::milliseconds kLimiteConexion = 15s;  // from opening to "pusher:connection_established"
constexpr std::chrono::milliseconds kActividadMaxima =
    120s;  // the protocol's activity timeout, unless the server's is shorter
constexpr auto kLimitePong = 30s;
constexpr auto kLimiteCierre = 2s;            // for the server to answer our close
constexpr qint64 kMensajeMaximo = 64 * 1024;  // the protocol's frames are small

// The protocol's "do not reconnect with the same parameters" (application unknown or disabled, over quota...).
bool esRechazoDefinitivo(long long codigo) { return codigo >= 4000 && codigo <= 4099; }

void registrar(const QString& linea) { qDebug().noquote() << linea; }

// Outside text in the log: bounded.
QString acotado(const QString& texto) { return textoParaElRegistro(texto, 200); }

QString texto(const Json& valor) { return QString::fromStdString(valor.get_ref<const std::string&>()); }

// A text member of an object, when it is one.
std::optional<QString> textoDe(const Json& objeto, const char* clave) {
    if (!objeto.is_object()) return std::nullopt;
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_string()) return std::nullopt;
    return texto(*it);
}

// The "data" of a frame: servers send it as JSON text inside the frame; an object is taken as it is.
Json datosDe(const Json& frame) {
    const auto it = frame.find("data");
    if (it == frame.end()) return Json();
    if (it->is_string()) return parsearJsonExterno(it->get_ref<const std::string&>());
    return *it;
}

// The "data" of a frame as it came, for the log.
QString datosComoLlegaron(const Json& frame) {
    const auto it = frame.find("data");
    if (it == frame.end()) return {};
    if (it->is_string()) return acotado(texto(*it));
    return QString::fromStdString(jsonAcotado(*it));
}

QByteArray formulario(const QString& socketId, const QString& canal) {
    return "socket_id=" + QUrl::toPercentEncoding(socketId) + "&channel_name=" + QUrl::toPercentEncoding(canal);
}

// The socket goes with deleteLater: it may be emitting the very signal whose handler lets it go.
struct SoltarDespues {
    void operator()(WebSocketClient* socket) const { socket->deleteLater(); }
};
using SocketPtr = std::unique_ptr<WebSocketClient, SoltarDespues>;

// Without waiting: the client is going (close code 1001), or the socket had not connected yet.
void despedir(SocketPtr socket) {
    if (!socket) return;
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->close(websocket::codigo::yendose);
    else
        socket->abort();
}

// Resumes once the socket is closed, or after `limite`.
struct FinDelSocket {
    WebSocketClient& socket;
    TimerSource& timers;
    std::chrono::milliseconds limite;
    QMetaObject::Connection alCerrar{};
    TimerHandle plazo{};

    bool await_ready() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    void await_suspend(std::coroutine_handle<> h) {
        const auto seguir = [this, h] {
            QObject::disconnect(alCerrar);
            plazo.cancel();
            h.resume();
        };
        alCerrar = QObject::connect(&socket, &WebSocketClient::disconnected, &socket, seguir);
        plazo = timers.singleShot(limite, seguir);
    }
    void await_resume() const noexcept {}
};

// Says goodbye to the server (close code 1000) and waits, bounded, for it to answer.
QCoro::Task<void> cerrarSocket(SocketPtr socket, TimerSource& timers) {
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->close(websocket::codigo::normal);
        FinDelSocket fin{*socket, timers, kLimiteCierre};
        co_await fin;
    }
    socket->abort();
}

}  // namespace

// One connection to the session's channel with its reconnections. Lives in a shared_ptr so that the
// authorisation, which outlasts a turn of the event loop, can tell whether it is still wanted.
class ReverbClient::Conexion : public std::enable_shared_from_this<Conexion> {
public:
    Conexion(RealtimeConfig config, TimerSource& timers, OnCodigo onCodigo, QString sesionId, const QString& token)
        : m_config(std::move(config)),
          m_timers(timers),
          m_onCodigo(std::move(onCodigo)),
          m_sesionId(std::move(sesionId)),
          m_canal(canalDeSesion(m_sesionId)),
          m_api(std::make_unique<ApiClient>(m_config.baseUrl())) {
        m_api->setToken(token);
    }
    ~Conexion() { despedir(cerrar()); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // A new websocket; what it brings is handled by the handlers below.
    void abrir() {
        ++m_intento;
        m_fallida = false;
        m_errorFinal.reset();
        m_socketId.clear();
        m_socket.reset(new WebSocketClient(m_timers));
        WebSocketClient* socket = m_socket.get();
        socket->setMaxMessageSize(kMensajeMaximo);
        QObject::connect(socket, &WebSocketClient::textMessageReceived, &m_contexto,
                         [this](const QString& mensaje) { alRecibir(mensaje); });
        QObject::connect(
            socket, &WebSocketClient::errorOccurred, &m_contexto,
            [this, socket](QAbstractSocket::SocketError) { alTerminar(*socket, acotado(socket->errorString())); });
        QObject::connect(socket, &WebSocketClient::disconnected, &m_contexto, [this, socket] {
            alTerminar(*socket, QStringLiteral("conexión cerrada (código %1)").arg(int(socket->closeCode())));
        });
        m_vigilancia = m_timers.singleShot(kLimiteConexion,
                                           [this] { fallo(QStringLiteral("el servidor no respondió a tiempo")); });
        socket->open(m_config.connectionUrl());  // a failure may already have run fallo: `socket` is not touched again
    }

    // Stops everything (timers, the authorisation in flight, the handlers) and gives up the socket, if any.
    SocketPtr cerrar() {
        m_cerrado = true;
        m_vigilancia.cancel();
        m_reconexion.cancel();
        m_api.reset();  // ends an authorisation in flight: its continuation finds this closed
        if (m_socket) QObject::disconnect(m_socket.get(), nullptr, &m_contexto, nullptr);
        return std::move(m_socket);
    }

private:
    void alRecibir(const QString& mensaje) {
        // The callback may close or destroy the client: this connection stays alive until the handler ends.
        const auto mismo = shared_from_this();
        if (!m_socketId.isEmpty()) vigilarActividad();  // any message shows the connection alive
        const Json frame = parsearJsonExterno(mensaje.toUtf8());
        if (!frame.is_object()) return;
        const std::optional<QString> evento = textoDe(frame, "event");
        // An error the server follows with another message did not end the connection.
        m_errorFinal.reset();
        if (!evento) return;

        if (*evento == QLatin1String("pusher:connection_established")) {
            alEstablecer(datosDe(frame));
        } else if (*evento == QLatin1String("pusher:ping")) {
            enviar(Json{{"event", "pusher:pong"}, {"data", Json::object()}});
        } else if (*evento == QLatin1String("pusher:error")) {
            // Only the code: a server's message may quote the signature it refused. When the error ends the
            // connection, the server closes it: a code of 4000-4099 is kept for that end (alTerminar).
            const Json datos = datosDe(frame);
            QString codigo = QStringLiteral("ninguno");
            if (datos.is_object())
                if (const auto it = datos.find("code"); it != datos.end() && it->is_number_integer()) {
                    const long long numero = it->get<long long>();
                    codigo = QString::number(numero);
                    if (esRechazoDefinitivo(numero))
                        m_errorFinal = {int(numero), textoDe(datos, "message").value_or(QString())};
                }
            registrar(QStringLiteral("ReverbClient: error del servidor (código %1)").arg(codigo));
        } else if (*evento == QLatin1String(kEventoCodigo) && textoDe(frame, "channel") == m_canal) {
            alCodigo(frame);
        }
    }

    void alEstablecer(const Json& datos) {
        const std::optional<QString> socketId = textoDe(datos, "socket_id");
        if (!socketId || socketId->isEmpty()) {
            fallo(QStringLiteral("el servidor no dio un socket_id"));
            return;
        }
        m_socketId = *socketId;
        m_actividad = kActividadMaxima;
        if (const auto it = datos.find("activity_timeout"); it != datos.end() && it->is_number_integer()) {
            const long long segundos = it->get<long long>();
            if (segundos > 0 && segundos < 120) m_actividad = std::chrono::seconds(segundos);
        }
        vigilarActividad();
        registrar(QStringLiteral("ReverbClient: conexión establecida, suscribiendo al canal ") + m_sesionId);
        lanzar(autorizarYSuscribir(weak_from_this(), m_intento, m_socketId), QStringLiteral("ReverbClient"));
    }

    void alCodigo(const Json& frame) {
        registrar(QStringLiteral("ReverbClient: evento recibido: ") + datosComoLlegaron(frame));
        const std::optional<QString> codigo = textoDe(datosDe(frame), "codigo");
        if (!codigo || codigo->isEmpty()) return;
        const OnCodigo alCodigo = m_onCodigo;  // a copy: the callback may end this client
        if (!alCodigo) return;
        try {
            alCodigo(*codigo);
        } catch (...) {
            qWarning().noquote() << QStringLiteral("ReverbClient: el callback del código falló: ") +
                                        textoParaElRegistro(mensajeDeExcepcion(std::current_exception()));
        }
    }

    // Asks the backend for the channel's signature for this socket id, then subscribes with it. Touches the
    // connection only while it is alive, still open and on the same socket id.
    static QCoro::Task<void> autorizarYSuscribir(std::weak_ptr<Conexion> debil, quint64 intento, QString socketId) {
        ApiClient* api = nullptr;
        QString canal;
        {
            const auto conexion = debil.lock();
            if (!conexion || !conexion->vigente(intento, socketId)) co_return;
            api = conexion->m_api.get();
            canal = conexion->m_canal;
        }
        std::optional<QString> auth;
        QString rechazo;
        try {
            // The client may go while this runs (the request then ends as cancelled): it is not used after.
            const ApiResponse respuesta =
                co_await api->post(QString::fromLatin1(RealtimeConfig::kRutaAutorizacion),
                                   RawBody{formulario(socketId, canal), "application/x-www-form-urlencoded"});
            if (respuesta.status() == 200) auth = textoDe(parsearJsonExterno(respuesta.bytes()), "auth");
            if (!auth) rechazo = QStringLiteral("respuesta %1 sin \"auth\"").arg(respuesta.status());
        } catch (const ApiError& e) {
            rechazo = e.hasResponse() ? QStringLiteral("estado %1").arg(e.status()) : QStringLiteral("sin respuesta");
        } catch (...) {
            rechazo = mensajeDeExcepcion(std::current_exception());
        }
        const auto conexion = debil.lock();
        if (!conexion || !conexion->vigente(intento, socketId)) co_return;
        if (!auth) {
            registrar(QStringLiteral("ReverbClient: autorización del canal rechazada: ") + acotado(rechazo));
            co_return;
        }
        conexion->m_firma = *auth;
        conexion->enviar(Json{{"event", "pusher:subscribe"},
                              {"data", {{"auth", auth->toStdString()}, {"channel", canal.toStdString()}}}});
    }

    bool vigente(quint64 intento, const QString& socketId) const {
        return !m_cerrado && m_intento == intento && m_socketId == socketId && m_socket;
    }

    void enviar(const Json& frame) {
        if (!m_socket) return;
        m_socket->sendTextMessage(QString::fromStdString(frame.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }

    // With no message for the activity timeout, our ping; with no answer to it, the connection is lost.
    void vigilarActividad() {
        m_vigilancia = m_timers.singleShot(m_actividad, [this] {
            enviar(Json{{"event", "pusher:ping"}, {"data", Json::object()}});
            m_vigilancia =
                m_timers.singleShot(kLimitePong, [this] { fallo(QStringLiteral("el servidor no respondió al ping")); });
        });
    }

    // The end of the websocket as the server told it: a code of 4000-4099, in the close frame or in the
    // "pusher:error" that was its last message, means the same connection will never be accepted.
    void alTerminar(const WebSocketClient& socket, const QString& motivo) {
        if (m_cerrado || m_fallida) return;
        std::optional<std::pair<int, QString>> rechazo;
        if (esRechazoDefinitivo(int(socket.closeCode())))
            rechazo = {int(socket.closeCode()), socket.closeReason()};
        else if (m_errorFinal)
            rechazo = m_errorFinal;
        if (!rechazo) {
            fallo(motivo);
            return;
        }
        if (rechazo->second.isEmpty() && m_errorFinal) rechazo->second = m_errorFinal->second;
        QString razon = rechazo->second;
        // The server's words may quote the signature it refused.
        if (const QString firma = m_firma.section(QLatin1Char(':'), 1); !firma.isEmpty())
            razon.replace(firma, QStringLiteral("…"));
        soltarSocket();
        registrar(
            QStringLiteral("ReverbClient: el servidor rechazó la conexión (código %1: %2); no se vuelve a conectar")
                .arg(rechazo->first)
                .arg(acotado(razon)));
    }

    // Once per websocket: logged, the socket let go, and a new one a second later.
    void fallo(const QString& motivo) {
        if (m_cerrado || m_fallida) return;
        registrar(QStringLiteral("ReverbClient: error de conexión: ") + motivo);
        soltarSocket();
        m_reconexion = m_timers.singleShot(kEsperaReconexion, [this] { abrir(); });
    }

    void soltarSocket() {
        m_fallida = true;
        m_socketId.clear();
        m_firma.clear();
        m_vigilancia.cancel();
        if (SocketPtr socket = std::move(m_socket)) {
            QObject::disconnect(socket.get(), nullptr, &m_contexto, nullptr);
            if (socket->state() != QAbstractSocket::UnconnectedState) socket->abort();
        }
    }

    RealtimeConfig m_config;
    TimerSource& m_timers;
    OnCodigo m_onCodigo;
    QString m_sesionId;
    QString m_canal;
    std::unique_ptr<ApiClient> m_api;
    QObject m_contexto;  // receiver of the socket's signals: disconnecting from it silences them all
    SocketPtr m_socket;
    quint64 m_intento = 0;
    QString m_socketId;                                   // of the established connection; empty before
    QString m_firma;                                      // the channel's signature sent on this connection
    std::optional<std::pair<int, QString>> m_errorFinal;  // a "pusher:error" of 4000-4099, while it is the last message
    std::chrono::milliseconds m_actividad = kActividadMaxima;
    bool m_fallida = false;  // the current websocket already failed
    bool m_cerrado = false;
    TimerHandle m_vigilancia;
    TimerHandle m_reconexion;
};

ReverbClient::ReverbClient() : ReverbClient(RealtimeConfig()) {}

ReverbClient::ReverbClient(RealtimeConfig config, TimerSource& timers)
    : m_config(std::move(config)), m_timers(timers) {}

ReverbClient::~ReverbClient() {
    if (m_conexion) despedir(m_conexion->cerrar());
}

QString ReverbClient::canalDeSesion(const QString& sesionId) {
    return QStringLiteral("private-sesion-pos.") + sesionId;
}

QCoro::Task<void> ReverbClient::conectarASesion(OnCodigo onCodigo, QString sesionId, QString token) {
    if (m_conexion) despedir(m_conexion->cerrar());
    m_conexion = std::make_shared<Conexion>(m_config, m_timers, std::move(onCodigo), sesionId, token);
    m_conexion->abrir();
    registrar(QStringLiteral("ReverbClient: connect() completó para sesión ") + sesionId);
    co_return;
}

QCoro::Task<void> ReverbClient::desconectar() {
    std::shared_ptr<Conexion> conexion = std::exchange(m_conexion, nullptr);
    if (!conexion) co_return;
    SocketPtr socket = conexion->cerrar();
    conexion.reset();
    // Nothing of `this` past this point: the client may be destroyed while the close is awaited.
    if (socket) co_await cerrarSocket(std::move(socket), m_timers);
}
