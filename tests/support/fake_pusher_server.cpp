/*
 * Plays the server side of a Pusher conversation on top of FakeWebSocketServer. alConectar gives
 * each new socket an id and a Conexion record, greets it or refuses its path, and routes its text
 * messages to alRecibir, which records the frame before answering it. m_conexiones holds the
 * connections whose TCP link has not ended yet and drives every send, while m_socketIds and m_urls
 * keep growing with each accepted one. The auth route and the subscription check sign with the
 * same function, so a token obtained through a FakeBackend is accepted here. The waiting methods
 * poll this state while the event loop runs.
 */
#include "fake_pusher_server.h"

#include "async_test.h"
#include "fake_backend.h"
#include "fake_websocket_server.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>

#include <utility>

namespace testing_support {

namespace {

// Shared by the auth route and the subscription check. Clients never need it, they only pass on
// the signature.
const QByteArray kSecreto = "fake-pusher-secret";

// The socket id is part of the signed text, as in "1234.5:private-x", so a signature issued for
// one connection is refused on another, even for the same channel.
QString firmaCon(const QString& appKey, const QString& socketId, const QString& channel) {
    const QByteArray mensaje = (socketId + QLatin1Char(':') + channel).toUtf8();
    return appKey + QLatin1Char(':') +
           QString::fromLatin1(QMessageAuthenticationCode::hash(mensaje, kSecreto, QCryptographicHash::Sha256).toHex());
}

// A form body decoded as a PHP backend does ("+" is a space, then percent-decoding).
QString campoDeFormulario(const QByteArray& cuerpo, const QByteArray& nombre) {
    // The first pair with that name wins. Names are compared as sent, without decoding, and a
    // missing field gives an empty string.
    for (QByteArray par : cuerpo.split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual < 0 || par.left(igual) != nombre) continue;
        QByteArray valor = par.mid(igual + 1);
        // Must come before percent-decoding, so that an encoded plus survives: "a%2Bb+c" becomes
        // "a%2Bb c" and then "a+b c".
        valor.replace('+', ' ');
        return QUrl::fromPercentEncoding(valor);
    }
    return {};
}

// Gives an empty string for a missing key, a value that is not a string, or anything that is not
// an object. That includes the discarded value of a failed parse, so alRecibir can use it on
// malformed frames.
QString textoDe(const Json& objeto, const char* clave) {
    if (!objeto.is_object()) return {};
    const auto it = objeto.find(clave);
    return it != objeto.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::string utf8(const QString& texto) { return texto.toStdString(); }

}  // namespace

// State of one connection, shared with m_conexiones; the socket is a plain pointer that this
// struct does not delete.
struct FakePusherServer::Conexion {
    int numero = 0;
    QString socketId;
    WebSocketDelServidor* socket = nullptr;
    QSet<QString> canales;
};

FakePusherServer::FakePusherServer(QString appKey, QObject* parent)
    : QObject(parent), m_appKey(std::move(appKey)), m_server(new FakeWebSocketServer(this)) {
    connect(m_server, &FakeWebSocketServer::newConnection, this, &FakePusherServer::alConectar);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        ADD_FAILURE() << "FakePusherServer could not listen: " << m_server->errorString().toStdString();
    // Kept because the server reports port 0 once closed, and volverAEscuchar needs the same one.
    m_port = m_server->serverPort();
}

FakePusherServer::~FakePusherServer() {
    m_server->close();
    for (const auto& conexion : std::as_const(m_conexiones)) {
        // abort() emits disconnected, and its handler would remove entries from the list being
        // walked, so the handlers are cut first. That handler would also have scheduled the
        // deletion, hence the explicit delete.
        conexion->socket->disconnect(this);
        conexion->socket->abort();
        delete conexion->socket;
    }
}

QString FakePusherServer::firma(const QString& socketId, const QString& channel) const {
    return firmaCon(m_appKey, socketId, channel);
}

void FakePusherServer::servirAutorizacion(FakeBackend& backend, const QString& token) const {
    // The route captures copies of the key and the token, not this object, so it keeps working if
    // the backend outlives this server.
    backend.on("POST", QStringLiteral("/broadcasting/auth"), [appKey = m_appKey, token](const FakeRequest& request) {
        if (request.header("Authorization") != "Bearer " + token.toUtf8())
            return FakeResponse::json(403, Json{{"message", "This action is unauthorized."}});
        const QString socketId = campoDeFormulario(request.body, "socket_id");
        const QString channel = campoDeFormulario(request.body, "channel_name");
        return FakeResponse::json(200, Json{{"auth", utf8(firmaCon(appKey, socketId, channel))}});
    });
}

int FakePusherServer::conexionesAbiertas() const { return int(m_conexiones.size()); }

bool FakePusherServer::suscripto(const QString& channel) const {
    for (const auto& conexion : m_conexiones)
        if (conexion->canales.contains(channel)) return true;
    return false;
}

QList<PusherFrame> FakePusherServer::framesDe(const QString& event) const {
    QList<PusherFrame> encontrados;
    for (const auto& frame : m_frames)
        if (frame.event == event) encontrados.append(frame);
    return encontrados;
}

// Counts the frames recorded since the last clearFrames, so frames that came before the call count
// too.
bool FakePusherServer::esperarFrames(const QString& event, int cuantos, int milisegundos) const {
    return esperarHasta([&] { return framesDe(event).size() >= cuantos; }, milisegundos);
}

bool FakePusherServer::esperarConexiones(int aceptadas, int milisegundos) const {
    return esperarHasta([&] { return conexionesAceptadas() >= aceptadas; }, milisegundos);
}

bool FakePusherServer::esperarSuscripcion(const QString& channel, int milisegundos) const {
    return esperarHasta([&] { return suscripto(channel); }, milisegundos);
}

void FakePusherServer::emitir(const QString& channel, const QString& event, const Json& data) {
    // dump() turns the data into a string inside the frame: {"a":1} travels as "{\"a\":1}", and
    // the client has to parse twice.
    const Json frame{{"event", utf8(event)}, {"channel", utf8(channel)}, {"data", data.dump()}};
    for (const auto& conexion : std::as_const(m_conexiones))
        if (conexion->canales.contains(channel)) enviar(*conexion->socket, frame);
}

void FakePusherServer::enviarATodos(const Json& frame) {
    for (const auto& conexion : std::as_const(m_conexiones)) enviar(*conexion->socket, frame);
}

void FakePusherServer::ping() { enviarATodos(Json{{"event", "pusher:ping"}, {"data", Json::object()}}); }

void FakePusherServer::cortarTodas() {
    // abort() emits disconnected, whose handler takes the connection out of the list.
    for (const auto& conexion : QList(m_conexiones)) conexion->socket->abort();
}

// This only starts the closing handshake. A connection still counts as open, with its channels,
// until the client answers or drops and the TCP link ends.
void FakePusherServer::cerrarTodas(int codigo, const QString& motivo, bool avisar) {
    for (const auto& conexion : QList(m_conexiones)) {
        if (avisar)
            enviar(*conexion->socket,
                   Json{{"event", "pusher:error"}, {"data", Json{{"code", codigo}, {"message", utf8(motivo)}}}});
        conexion->socket->close(codigo, motivo);
    }
}

void FakePusherServer::dejarDeEscuchar() { m_server->close(); }

bool FakePusherServer::volverAEscuchar() { return m_server->listen(QHostAddress::LocalHost, m_port); }

void FakePusherServer::alConectar() {
    while (WebSocketDelServidor* socket = m_server->nextPendingConnection()) {
        auto conexion = std::make_shared<Conexion>();
        // Numbered from the ids ever given, not from the open connections, so a number is not
        // reused after a disconnection.
        conexion->numero = int(m_socketIds.size()) + 1;
        conexion->socket = socket;
        // The first part stays unique despite the random offset: connection 3 gets a value from
        // 3000 to 3999.
        conexion->socketId = QStringLiteral("%1.%2")
                                 .arg(conexion->numero * 1000 + QRandomGenerator::global()->bounded(1000))
                                 .arg(QRandomGenerator::global()->bounded(1000000));
        m_socketIds.append(conexion->socketId);
        m_urls.append(socket->requestUrl());
        m_conexiones.append(conexion);

        // The weak pointer keeps the handler from prolonging the record's life; a message that
        // arrives after its removal is ignored.
        connect(socket, &WebSocketDelServidor::textMessageReceived, this,
                [this, debil = std::weak_ptr<Conexion>(conexion)](const QString& mensaje) {
                    if (const auto c = debil.lock()) alRecibir(*c, mensaje);
                });
        connect(socket, &WebSocketDelServidor::disconnected, this, [this, socket] {
            m_conexiones.removeIf([socket](const auto& c) { return c->socket == socket; });
            // Deferred because the socket is still emitting this signal.
            socket->deleteLater();
        });

        // Only the path is compared, so query parameters do not matter. The refused connection is
        // already listed and counted as accepted, and its handlers are in place to remove it when
        // it ends.
        if (socket->requestUrl().path() != QStringLiteral("/app/") + m_appKey) {
            enviar(*socket, Json{{"event", "pusher:error"},
                                 {"data", Json{{"code", 4001}, {"message", "Application does not exist"}}}});
            socket->close(4001, QStringLiteral("Application does not exist"));
            continue;
        }
        const Json datos{{"socket_id", utf8(conexion->socketId)}, {"activity_timeout", m_activityTimeout}};
        enviar(*socket, Json{{"event", "pusher:connection_established"}, {"data", datos.dump()}});
    }
}

void FakePusherServer::alRecibir(Conexion& conexion, const QString& mensaje) {
    // Parsing without exceptions: invalid JSON yields a discarded value, and the frame is still
    // recorded with its raw text and empty fields.
    const Json frame = Json::parse(mensaje.toStdString(), nullptr, false);
    PusherFrame registro;
    registro.conexion = conexion.numero;
    registro.raw = mensaje;
    registro.event = textoDe(frame, "event");
    registro.channel = textoDe(frame, "channel");
    if (frame.is_object() && frame.contains("data")) {
        registro.data = frame["data"];
        // Text that holds JSON is replaced by its decoded value; text such as "hola", which does
        // not parse, stays a string.
        if (registro.data.is_string()) {
            Json decodificado = Json::parse(registro.data.get<std::string>(), nullptr, false);
            if (!decodificado.is_discarded()) registro.data = std::move(decodificado);
        }
    }
    m_frames.append(registro);

    if (registro.event == QLatin1String("pusher:ping")) {
        if (m_responderPings) enviar(*conexion.socket, Json{{"event", "pusher:pong"}, {"data", Json::object()}});
    } else if (registro.event == QLatin1String("pusher:subscribe")) {
        const QString channel = textoDe(registro.data, "channel");
        const bool privado = channel.startsWith(QLatin1String("private-"));
        // Checked against this connection's own socket id. Only names starting with "private-"
        // need a signature, and an empty name is refused. The connection stays open after a
        // refusal.
        if (channel.isEmpty() || (privado && textoDe(registro.data, "auth") != firma(conexion.socketId, channel))) {
            enviar(*conexion.socket, Json{{"event", "pusher:error"},
                                          {"data", Json{{"code", 4009}, {"message", "Connection is unauthorized"}}}});
            return;
        }
        // Inserted before the reply goes out, so suscripto() is already true when the client
        // learns of it. As a set, a repeated subscription does not duplicate deliveries.
        conexion.canales.insert(channel);
        enviar(*conexion.socket,
               Json{{"event", "pusher_internal:subscription_succeeded"}, {"channel", utf8(channel)}, {"data", "{}"}});
    } else if (registro.event == QLatin1String("pusher:unsubscribe")) {
        conexion.canales.remove(textoDe(registro.data, "channel"));
    }
}

void FakePusherServer::enviar(WebSocketDelServidor& socket, const Json& frame) {
    socket.sendTextMessage(QString::fromStdString(frame.dump()));
}

}  // namespace testing_support
