#pragma once
// An in-process realtime server on 127.0.0.1 that speaks the server side of the Pusher channels protocol 7
// over websockets, for the tests of the realtime client.
//
// - It listens on an ephemeral port from construction; clients connect to ws://127.0.0.1:<port>/app/<key>.
//   A path with another key gets "pusher:error" 4001 and is closed with that code, as a real server does.
// - Every connection gets "pusher:connection_established" with a fresh socket id and the activity timeout.
// - "pusher:subscribe" of a private channel is accepted only with the signature that the backend gives for
//   that socket id and channel (firma; servirAutorizacion installs that route on a FakeBackend): then
//   "pusher_internal:subscription_succeeded", else "pusher:error" 4009 and no subscription.
// - A client's "pusher:ping" is answered with "pusher:pong" (unless told not to).
// - Every frame a client sends is recorded, oldest first.
// - Like FakeBackend it lives on the thread that creates it and works while that thread's event loop runs.
#include "core/json/json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace testing_support {

class FakeBackend;
class FakeWebSocketServer;
class WebSocketDelServidor;

// One frame a client sent.
struct PusherFrame {
    int conexion = 0;  // which connection sent it: 1 for the first accepted, 2 for the next...
    QString event;
    QString channel;  // empty when the frame has none
    Json data;        // decoded when it came as JSON text
    QString raw;      // the frame as received
};

class FakePusherServer : public QObject {
    Q_OBJECT
public:
    static inline const QString kAppKey = QStringLiteral("fakepusherappkey0000000");

    // Starts listening at once; a failure to listen fails the current test.
    explicit FakePusherServer(QString appKey = kAppKey, QObject* parent = nullptr);
    ~FakePusherServer() override;

    quint16 port() const { return m_port; }
    const QString& appKey() const { return m_appKey; }

    // The signature of a private channel for a socket id: "<key>:<HMAC-SHA256 hex of socket_id:channel>".
    QString firma(const QString& socketId, const QString& channel) const;
    // Serves POST "/broadcasting/auth" on `backend` as the real backend: with "Authorization: Bearer <token>"
    // the JSON {"auth": firma(socket_id, channel_name)} of the form body; 403 with any other token.
    void servirAutorizacion(FakeBackend& backend, const QString& token) const;

    // Sent in "pusher:connection_established" (seconds; 120 by default).
    void setActivityTimeout(int segundos) { m_activityTimeout = segundos; }
    // Whether a client's "pusher:ping" gets its "pusher:pong" (true by default).
    void setResponderPings(bool responder) { m_responderPings = responder; }

    // Connections accepted so far, and the socket id and request URL of each, in order.
    int conexionesAceptadas() const { return int(m_socketIds.size()); }
    int conexionesAbiertas() const;
    const QStringList& socketIds() const { return m_socketIds; }
    const QList<QUrl>& urlsPedidas() const { return m_urls; }
    // Whether an open connection is subscribed to the channel.
    bool suscripto(const QString& channel) const;

    const QList<PusherFrame>& frames() const { return m_frames; }
    QList<PusherFrame> framesDe(const QString& event) const;
    void clearFrames() { m_frames.clear(); }

    // Process events until the condition holds; tell whether it did.
    bool esperarFrames(const QString& event, int cuantos, int milisegundos = 5000) const;
    bool esperarConexiones(int aceptadas, int milisegundos = 5000) const;
    bool esperarSuscripcion(const QString& channel, int milisegundos = 5000) const;

    // Sends the event to every connection subscribed to the channel, with its data as JSON text inside the
    // frame, as the real server does.
    void emitir(const QString& channel, const QString& event, const Json& data);
    // Sends a frame as it is to every open connection (to shape what a client must ignore).
    void enviarATodos(const Json& frame);
    // Sends "pusher:ping" to every open connection.
    void ping();
    // Drops every open connection without a close frame.
    void cortarTodas();
    // Closes every open connection with that close code and reason; with `avisar`, first sends it the
    // "pusher:error" of that code with the reason as its message, as a server that refuses a connection does.
    void cerrarTodas(int codigo, const QString& motivo, bool avisar = true);
    // Stops listening (new connections are refused) and listens again on the same port.
    void dejarDeEscuchar();
    bool volverAEscuchar();

private:
    struct Conexion;

    void alConectar();
    void alRecibir(Conexion& conexion, const QString& mensaje);
    void enviar(WebSocketDelServidor& socket, const Json& frame);

    QString m_appKey;
    FakeWebSocketServer* m_server = nullptr;
    quint16 m_port = 0;
    int m_activityTimeout = 120;
    bool m_responderPings = true;
    QList<std::shared_ptr<Conexion>> m_conexiones;
    QStringList m_socketIds;
    QList<QUrl> m_urls;
    QList<PusherFrame> m_frames;
};

}  // namespace testing_support
