// FakePusherServer: the server side of the protocol as a plain websocket sees it.
#include "support/fake_pusher_server.h"

#include "core/network/api_client.h"
#include "core/realtime/websocket_client.h"
#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakePusherServer;

namespace {

// A websocket client that keeps every frame it receives, decoded.
class Cliente {
public:
    // The handlers are connected before opening, so the greeting frame cannot be missed. The key
    // travels in the path, which lets a test present one the server does not know.
    Cliente(const FakePusherServer& server, const QString& key = FakePusherServer::kAppKey) {
        QObject::connect(&m_socket, &WebSocketClient::textMessageReceived,
                         [this](const QString& m) { m_frames.push_back(Json::parse(m.toStdString())); });
        QObject::connect(&m_socket, &WebSocketClient::disconnected, [this] { m_cerrado = true; });
        m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7").arg(server.port()).arg(key)));
    }
    // The next frame with that event (waiting for it), or null.
    Json siguiente(const std::string& event) {
        Json encontrado;
        // The search starts after the last frame returned, and the frames it passes over are not
        // looked at again: with A, B, A received, asking for B and then A gives the third frame.
        // When nothing matches in time the position does not move, and the result stays null.
        esperarHasta([&] {
            for (std::size_t i = m_leidos; i < m_frames.size(); ++i)
                if (m_frames[i].value("event", "") == event) {
                    encontrado = m_frames[i];
                    m_leidos = i + 1;
                    return true;
                }
            return false;
        });
        return encontrado;
    }
    // The "data" of a frame, decoded when it is JSON text.
    static Json datos(const Json& frame) {
        // Accepts both forms, an object or JSON text inside a string, so tests compare contents
        // without caring how the frame carried them.
        const Json& d = frame.at("data");
        return d.is_string() ? Json::parse(d.get<std::string>()) : d;
    }
    void enviar(const Json& frame) { m_socket.sendTextMessage(QString::fromStdString(frame.dump())); }
    bool esperarCierre() {
        return esperarHasta([this] { return m_cerrado; });
    }
    const WebSocketClient& socket() const { return m_socket; }
    // How many frames with that event came so far.
    int recibidos(const std::string& event) const {
        return int(std::count_if(m_frames.begin(), m_frames.end(),
                                 [&](const Json& f) { return f.value("event", "") == event; }));
    }

private:
    WebSocketClient m_socket;
    std::vector<Json> m_frames;
    // Index of the first frame siguiente() has not gone past yet.
    std::size_t m_leidos = 0;
    bool m_cerrado = false;
};

TEST(FakePusherServer, estableceSuscribeConLaFirmaDelBackendYEmite) {
    FakeBackend backend;
    FakePusherServer server;
    server.servirAutorizacion(backend, QStringLiteral("tok"));

    Cliente cliente(server);
    // The socket id is part of what gets signed, so the greeting has to arrive before any
    // authorization can be asked for.
    const QString socketId =
        QString::fromStdString(Cliente::datos(cliente.siguiente("pusher:connection_established")).at("socket_id"));
    ASSERT_EQ(server.socketIds(), QStringList{socketId});
    const QString canal = QStringLiteral("private-sesion-pos.1");

    // The fake backend signs only for the right token.
    ApiClient api(backend.baseUrl());
    // The authorization request is a form, not JSON, hence the raw body with its own content type.
    const RawBody cuerpo{"socket_id=" + socketId.toUtf8() + "&channel_name=" + canal.toUtf8(),
                         "application/x-www-form-urlencoded"};
    api.setToken(QStringLiteral("otro"));
    EXPECT_THROW(esperar(api.post(QStringLiteral("/broadcasting/auth"), cuerpo)), ApiError);
    api.setToken(QStringLiteral("tok"));
    const ApiResponse firmada = esperar(api.post(QStringLiteral("/broadcasting/auth"), cuerpo));
    EXPECT_EQ(QString::fromStdString(firmada.json().at("auth")), server.firma(socketId, canal));

    // A wrong signature is refused; the backend's is accepted.
    cliente.enviar(Json{{"event", "pusher:subscribe"}, {"data", {{"channel", canal.toStdString()}, {"auth", "x:y"}}}});
    // The refusal comes as an error frame and leaves the connection open: the same client
    // subscribes correctly right after.
    EXPECT_EQ(Cliente::datos(cliente.siguiente("pusher:error")).at("code"), 4009);
    EXPECT_FALSE(server.suscripto(canal));
    cliente.enviar(Json{{"event", "pusher:subscribe"},
                        {"data", {{"channel", canal.toStdString()}, {"auth", firmada.json().at("auth")}}}});
    EXPECT_EQ(cliente.siguiente("pusher_internal:subscription_succeeded").at("channel"), canal.toStdString());
    EXPECT_TRUE(server.suscripto(canal));
    // The log keeps the refused attempt too, so index 1 is the accepted one.
    ASSERT_EQ(server.framesDe(QStringLiteral("pusher:subscribe")).size(), 2);
    EXPECT_EQ(server.framesDe(QStringLiteral("pusher:subscribe"))[1].data.at("channel"), canal.toStdString());

    server.emitir(canal, QStringLiteral("codigo.escaneado"), Json{{"codigo", "123"}});
    const Json evento = cliente.siguiente("codigo.escaneado");
    EXPECT_TRUE(evento.at("data").is_string());  // JSON text inside the frame, as the real server sends it
    EXPECT_EQ(Cliente::datos(evento), (Json{{"codigo", "123"}}));

    // The ping is tried in both directions: the server answers the client's with a pong, then
    // sends one of its own.
    cliente.enviar(Json{{"event", "pusher:ping"}, {"data", Json::object()}});
    EXPECT_FALSE(cliente.siguiente("pusher:pong").is_null());
    server.ping();
    EXPECT_FALSE(cliente.siguiente("pusher:ping").is_null());
}

TEST(FakePusherServer, cadaConexionTieneSuSocketIdYCortarlasLasCierra) {
    FakePusherServer server;
    Cliente primero(server);
    Cliente segundo(server);
    // Both greetings are awaited before reading the server's list, which could otherwise still
    // lack a connection.
    ASSERT_FALSE(primero.siguiente("pusher:connection_established").is_null());
    ASSERT_FALSE(segundo.siguiente("pusher:connection_established").is_null());
    ASSERT_EQ(server.socketIds().size(), 2);
    EXPECT_NE(server.socketIds()[0], server.socketIds()[1]);

    server.cortarTodas();
    EXPECT_TRUE(primero.esperarCierre());
    EXPECT_TRUE(segundo.esperarCierre());
    EXPECT_EQ(server.conexionesAbiertas(), 0);

    // Another application key is refused as a real server does.
    Cliente ajeno(server, QStringLiteral("otraclave00000000000000"));
    // The refusal arrives twice, first as an error frame with the code and then as the close code
    // of the websocket itself.
    EXPECT_EQ(Cliente::datos(ajeno.siguiente("pusher:error")).at("code"), 4001);
    EXPECT_TRUE(ajeno.esperarCierre());
    EXPECT_EQ(int(ajeno.socket().closeCode()), 4001);
}

TEST(FakePusherServer, cerrarConUnCodigoAvisaConElErrorYCierraConEseCodigo) {
    FakePusherServer server;
    // With the notice, an error frame comes before the close; without it, the client learns the
    // reason from the close alone. Code and reason of the close must be the same in both rounds.
    for (const bool avisar : {true, false}) {
        SCOPED_TRACE(avisar ? "con aviso" : "sin aviso");
        Cliente cliente(server);
        ASSERT_FALSE(cliente.siguiente("pusher:connection_established").is_null());
        server.cerrarTodas(4004, QStringLiteral("Over capacity"), avisar);
        ASSERT_TRUE(cliente.esperarCierre());
        EXPECT_EQ(int(cliente.socket().closeCode()), 4004);
        EXPECT_EQ(cliente.socket().closeReason(), QStringLiteral("Over capacity"));
        // Counted after the close, when no further frame can arrive, so a 0 really means that no
        // notice was sent.
        EXPECT_EQ(cliente.recibidos("pusher:error"), avisar ? 1 : 0);
        if (avisar)
            EXPECT_EQ(Cliente::datos(cliente.siguiente("pusher:error")),
                      (Json{{"code", 4004}, {"message", "Over capacity"}}));
        // The next round starts from a server with no connections left, so cerrarTodas() acts on
        // its own client only.
        EXPECT_EQ(server.conexionesAbiertas(), 0);
    }
}

}  // namespace
