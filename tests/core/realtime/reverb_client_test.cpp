// ReverbClient against FakePusherServer and the fake backend's "/broadcasting/auth": authorisation,
// delivery of codes, reconnection on the fake timers, pings and the end of a connection.
#include "core/realtime/reverb_client.h"

#include "core/async/lanzar.h"
#include "core/platform/fakes/fake_timers.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_pusher_server.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <memory>

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakePusherServer;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using namespace std::chrono_literals;

namespace {

// TearDown searches the log for the part after the bar, so the two texts must change together.
const QString kToken = QStringLiteral("7|token-de-la-sesion");
const QString kSesion = QStringLiteral("s-42");
// The client builds this name from the session's id, so it must end in the value of kSesion. In
// the Pusher protocol the "private-" prefix marks a channel that needs a signature to subscribe.
const QString kCanal = QStringLiteral("private-sesion-pos.s-42");
const QString kEvento = QStringLiteral("codigo.escaneado");

// Qt takes a plain function as its message handler, which cannot capture the fixture, so the
// running test's list is reached through this pointer. It is null between tests.
QStringList* g_log = nullptr;
// Messages are kept and not passed on to the previous handler, so what the client logs during a
// test is seen only through the list.
void capturarLog(QtMsgType, const QMessageLogContext&, const QString& mensaje) {
    if (g_log) g_log->append(mensaje);
}

// The value of a field of a form body.
QString campo(const QByteArray& cuerpo, const QString& nombre) {
    return QUrlQuery(QString::fromUtf8(cuerpo)).queryItemValue(nombre, QUrl::FullyDecoded);
}

class ReverbClientTest : public ::testing::Test {
protected:
    // The backend's answer is registered before a test can connect, and the capture starts here so
    // that the log holds the client's whole activity.
    void SetUp() override {
        pusher.servirAutorizacion(backend, kToken);
        g_log = &log;
        m_anterior = qInstallMessageHandler(capturarLog);
    }
    // The order matters. The client goes first and the event loop runs a little, so that its last
    // messages are still captured; then the old handler returns and the pointer is cleared, before
    // the list it points to is destroyed.
    void TearDown() override {
        cliente.reset();
        procesarEventos(10);
        qInstallMessageHandler(m_anterior);
        g_log = nullptr;
        // Neither the token nor a signature the backend gave ever reaches the log.
        for (const QString& linea : std::as_const(log)) {
            EXPECT_FALSE(linea.contains(QStringLiteral("token-de-la-sesion"))) << linea.toStdString();
            // A signature reads "key:signature". Only the part after the colon is searched for,
            // and it is searched for every socket the server numbered, since each one has a
            // different signature.
            for (const QString& socketId : pusher.socketIds())
                EXPECT_FALSE(linea.contains(pusher.firma(socketId, kCanal).section(QLatin1Char(':'), 1)))
                    << linea.toStdString();
        }
    }

    // The end of this task does not mean that the channel is subscribed, nor even that the server
    // was reached. Tests that need the subscription wait for it on the server's side.
    void conectar(const QString& token = kToken) {
        esperar(cliente->conectarASesion([this](const QString& codigo) { codigos << codigo; }, kSesion, token));
    }
    // Waits for at least `veces` lines containing the text. The log grows during the whole test,
    // so waiting for a second occurrence means asking for 2, not for 1 again.
    bool enLog(const QString& texto, int veces = 1) {
        return esperarHasta([&] { return log.filter(texto).size() >= veces; });
    }
    // Sends a valid code and waits for it: whatever was sent before it has been handled by then.
    void marcar(const QString& codigo = QStringLiteral("fin")) {
        pusher.emitir(kCanal, kEvento, Json{{"codigo", codigo.toStdString()}});
        ASSERT_TRUE(esperarHasta([&] { return codigos.contains(codigo); }));
    }

    // The client's initialiser reads the backend's address, the server's port and the timers, so
    // these three must be declared before it.
    FakeBackend backend;
    FakePusherServer pusher;
    FakeTimerSource timers;
    std::unique_ptr<ReverbClient> cliente = std::make_unique<ReverbClient>(
        RealtimeConfig(backend.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), timers);
    // The callback given to the client writes here. This list is destroyed before the client would
    // be, which is one more reason for TearDown to reset the client itself.
    QStringList codigos;
    QStringList log;

private:
    QtMessageHandler m_anterior = nullptr;
};

TEST_F(ReverbClientTest, autorizaElCanalConElTokenYElSocketIdYEntregaLosCodigosEnOrden) {
    conectar();
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));

    // The application's key goes in the path and the protocol's version in the query, as
    // RealtimeConfig builds them.
    const QUrl url = pusher.urlsPedidas().value(0);
    EXPECT_EQ(url.path(), QStringLiteral("/app/") + FakePusherServer::kAppKey);
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("protocol")), QStringLiteral("7"));

    const auto pedidos = backend.requestsTo("POST", QStringLiteral("/broadcasting/auth"));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].header("Authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(pedidos[0].header("Accept"), "application/json");
    EXPECT_EQ(pedidos[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // The socket id in the request is the one the server gave this connection, which ties the
    // signature to it. The body is a form, so the fields are decoded before comparing.
    EXPECT_EQ(campo(pedidos[0].body, QStringLiteral("socket_id")), pusher.socketIds().value(0));
    EXPECT_EQ(campo(pedidos[0].body, QStringLiteral("channel_name")), kCanal);

    // Two different codes, so that a swapped or repeated delivery would be seen.
    pusher.emitir(kCanal, kEvento, Json{{"codigo", "7790001000017"}});
    pusher.emitir(kCanal, kEvento, Json{{"codigo", "7790001000024"}});
    ASSERT_TRUE(esperarHasta([&] { return codigos.size() == 2; }));
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("7790001000017"), QStringLiteral("7790001000024")}));

    // Both messages name the session's id and not the full channel name.
    EXPECT_TRUE(enLog(QStringLiteral("ReverbClient: connect() completó para sesión s-42")));
    EXPECT_TRUE(enLog(QStringLiteral("ReverbClient: conexión establecida, suscribiendo al canal s-42")));
    EXPECT_TRUE(enLog(QStringLiteral("ReverbClient: evento recibido: {\"codigo\":\"7790001000017\"}")));
}

TEST_F(ReverbClientTest, ignoraLoQueNoEsUnCodigoDeSuCanal) {
    conectar();
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));

    const std::string canal = kCanal.toStdString();
    const std::string evento = kEvento.toStdString();
    // Each frame spoils one thing. The first seven have a wrong payload: an empty, numeric, null
    // or missing code, an array, text that is not JSON, no data. The rest have another event,
    // another channel or none, an event that is not text, and a frame that is not an object.
    const Json ignorados[] = {
        {{"event", evento}, {"channel", canal}, {"data", R"({"codigo":""})"}},
        {{"event", evento}, {"channel", canal}, {"data", R"({"codigo":7790001})"}},
        {{"event", evento}, {"channel", canal}, {"data", R"({"codigo":null})"}},
        {{"event", evento}, {"channel", canal}, {"data", R"({"code":"1"})"}},
        {{"event", evento}, {"channel", canal}, {"data", R"(["1"])"}},
        {{"event", evento}, {"channel", canal}, {"data", "no es JSON"}},
        {{"event", evento}, {"channel", canal}},
        {{"event", "codigo.leido"}, {"channel", canal}, {"data", R"({"codigo":"2"})"}},
        {{"event", evento}, {"channel", "private-sesion-pos.otra"}, {"data", R"({"codigo":"3"})"}},
        {{"event", evento}, {"data", R"({"codigo":"4"})"}},
        {{"event", 5}, {"channel", canal}, {"data", R"({"codigo":"5"})"}},
        Json::array({"no", "es", "un", "frame"}),
    };
    for (const Json& frame : ignorados) pusher.enviarATodos(frame);
    // Data sent as an object rather than as JSON text is read too.
    pusher.enviarATodos(Json{{"event", evento}, {"channel", canal}, {"data", {{"codigo", "objeto"}}}});
    // The frames share one connection and arrive in order, so once this code is in, the twelve bad
    // ones have already been read.
    marcar();

    EXPECT_EQ(codigos, (QStringList{QStringLiteral("objeto"), QStringLiteral("fin")}));
    // Still the first connection: no bad frame made the client drop it and come back.
    EXPECT_EQ(pusher.conexionesAceptadas(), 1);
}

TEST_F(ReverbClientTest, trasUnCorteVuelveAConectarAlSegundoYAutorizaElNuevoSocketId) {
    conectar();
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));

    pusher.cortarTodas();
    // The wait for the log is needed before moving the time: the retry's second starts when the
    // client notices the drop, and the fake timers only count from there.
    ASSERT_TRUE(enLog(QStringLiteral("ReverbClient: error de conexión: ")));
    timers.avanzar(999ms);
    // The connection itself is real, so the event loop must run for an attempt made too early to
    // reach the server and be counted.
    procesarEventos(20);
    EXPECT_EQ(pusher.conexionesAceptadas(), 1);

    timers.avanzar(1ms);
    ASSERT_TRUE(pusher.esperarConexiones(2));
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));
    // A new connection has a new socket id, which the old signature does not cover. That is why a
    // second request to the backend is expected, with the new id.
    ASSERT_NE(pusher.socketIds()[1], pusher.socketIds()[0]);
    const auto pedidos = backend.requestsTo("POST", QStringLiteral("/broadcasting/auth"));
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(campo(pedidos[1].body, QStringLiteral("socket_id")), pusher.socketIds()[1]);
    EXPECT_TRUE(enLog(QStringLiteral("ReverbClient: conexión establecida, suscribiendo al canal s-42"), 2));

    marcar(QStringLiteral("despues-del-corte"));
    EXPECT_EQ(codigos, QStringList{QStringLiteral("despues-del-corte")});
}

// The protocol's 4000-4099 say that the same connection will never be accepted: given by the close code or by the
// "pusher:error" the server sends just before it ends the connection, they are logged once and end the client's
// attempts. Every other end of the connection comes back a second later.
TEST_F(ReverbClientTest, unRechazoDe4000a4099NoReconectaYLosDemasCortesSi) {
    // terminar ends the connection in the row's own way; reconecta tells whether the client must
    // come back after it.
    struct Caso {
        const char* nombre;
        std::function<void(FakePusherServer&)> terminar;
        bool reconecta;
    };
    // Here "data" is a nested object and not JSON text; the client reads both forms.
    const auto errorDelServidor = [](int codigo, const char* motivo) {
        return Json{{"event", "pusher:error"}, {"data", Json{{"code", codigo}, {"message", motivo}}}};
    };
    const Caso casos[] = {
        {"4001 con su pusher:error",
         [](FakePusherServer& p) { p.cerrarTodas(4001, QStringLiteral("Application does not exist")); }, false},
        {"4099 solo como código de cierre",
         [](FakePusherServer& p) { p.cerrarTodas(4099, QStringLiteral("Application disabled"), false); }, false},
        {"pusher:error 4004 y un cierre normal",
         [&](FakePusherServer& p) {
             p.enviarATodos(errorDelServidor(4004, "Application is over connection quota"));
             // Waits until the client has read the error, so that the normal close is judged with
             // the 4004 already known.
             ASSERT_TRUE(enLog(QStringLiteral("ReverbClient: error del servidor (código 4004)")));
             p.cerrarTodas(1000, QString(), false);
         },
         false},
        // Its reason is logged, but never the signature the server may quote in it (checked at TearDown).
        {"4009 que cita la firma",
         [](FakePusherServer& p) {
             p.cerrarTodas(4009, QStringLiteral("Invalid signature ") + p.firma(p.socketIds().last(), kCanal));
         },
         false},
        {"4200", [](FakePusherServer& p) { p.cerrarTodas(4200, QStringLiteral("Generic reconnect immediately")); },
         true},
        {"4100 sin aviso", [](FakePusherServer& p) { p.cerrarTodas(4100, QStringLiteral("Over capacity"), false); },
         true},
        {"cierre normal", [](FakePusherServer& p) { p.cerrarTodas(1000, QString(), false); }, true},
        {"corte", [](FakePusherServer& p) { p.cortarTodas(); }, true},
        // An error that the server follows with more messages did not end the connection: a later drop is a drop.
        {"pusher:error 4009 que no cierra y luego un corte",
         [&](FakePusherServer& p) {
             p.enviarATodos(errorDelServidor(4009, "Connection is unauthorized"));
             // The ping is a message after the error, and the pong proves that the client read it
             // before the cut. Without that wait, the cut could arrive as the end that the error
             // announced.
             p.ping();
             ASSERT_TRUE(p.esperarFrames(QStringLiteral("pusher:pong"), 1));
             p.cortarTodas();
         },
         true},
    };
    // Counts the lines that hold the text. The log is shared by all the rows, so each one compares
    // against the counts it took at its start.
    const auto lineas = [this](const char* texto) { return log.filter(QString::fromUtf8(texto)).size(); };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The server's count of accepted connections never goes back: a rejected row adds one to
        // it and a reconnecting row adds two.
        const int antes = pusher.conexionesAceptadas();
        const qsizetype rechazos = lineas("no se vuelve a conectar");
        const qsizetype errores = lineas("error de conexión");
        // A client of its own for each row, so that a rejection in one does not carry over to the
        // next.
        cliente = std::make_unique<ReverbClient>(
            RealtimeConfig(backend.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), timers);
        conectar();
        ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));

        caso.terminar(pusher);
        ASSERT_TRUE(esperarHasta([&] { return pusher.conexionesAbiertas() == 0; }));
        if (caso.reconecta) {
            // Waits for the drop to be logged before moving the time; 999 ms must then bring
            // nothing and the last millisecond the new connection.
            ASSERT_TRUE(esperarHasta([&] { return lineas("error de conexión") == errores + 1; }));
            timers.avanzar(999ms);
            procesarEventos(20);
            EXPECT_EQ(pusher.conexionesAceptadas(), antes + 1);
            timers.avanzar(1ms);
            ASSERT_TRUE(pusher.esperarConexiones(antes + 2));
            ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));
            EXPECT_EQ(lineas("no se vuelve a conectar"), rechazos);
        } else {
            // However it is told, the end of the connection is logged before anything else happens.
            ASSERT_TRUE(esperarHasta(
                [&] { return lineas("no se vuelve a conectar") + lineas("error de conexión") > rechazos + errores; }));
            // Fifty minutes in five steps, running the event loop after each, so that an attempt
            // started by a timer would have the chance to reach the server and start another.
            for (int i = 0; i < 5; ++i) {
                timers.avanzar(10min);
                procesarEventos(20);
            }
            EXPECT_EQ(pusher.conexionesAceptadas(), antes + 1);
            // Nothing is left waiting: neither a retry nor a timer for pings.
            EXPECT_EQ(timers.pendientes(), 0u);
            EXPECT_EQ(lineas("no se vuelve a conectar"), rechazos + 1);
            // The rejection has its own message, logged once, and is not reported as an ordinary
            // connection error as well.
            EXPECT_EQ(lineas("error de conexión"), errores);
        }
        // The next row waits for the open connections to reach 0, so this row's must be gone
        // before it starts.
        cliente.reset();
        ASSERT_TRUE(esperarHasta([&] { return pusher.conexionesAbiertas() == 0; }));
    }
}

TEST_F(ReverbClientTest, unaClaveQueElServidorNoConoceSeRegistraUnaVezConSuCodigoYMotivo) {
    // Replaces the fixture's client, which has not connected yet, with one whose key the server
    // does not know.
    cliente = std::make_unique<ReverbClient>(
        RealtimeConfig(backend.baseUrl(), QStringLiteral("otraclave00000000000000")).conPuerto(pusher.port()), timers);
    conectar();
    // Waits for the code in the log, which marks the rejection as handled; only then do five hours
    // pass without a second attempt.
    ASSERT_TRUE(esperarHasta([&] { return !log.filter(QStringLiteral("4001")).isEmpty(); }));
    for (int i = 0; i < 5; ++i) {
        timers.avanzar(1h);
        procesarEventos(20);
    }
    EXPECT_EQ(pusher.conexionesAceptadas(), 1);
    EXPECT_EQ(timers.pendientes(), 0u);
    EXPECT_EQ(log.filter(QStringLiteral(
                             "ReverbClient: el servidor rechazó la conexión (código 4001: Application does not exist); "
                             "no se vuelve a conectar"))
                  .size(),
              1);
    // The server refuses before the subscription stage, so the session's token is never sent to
    // the backend.
    EXPECT_TRUE(backend.requestsTo("POST", QStringLiteral("/broadcasting/auth")).isEmpty());
}

TEST_F(ReverbClientTest, reintentaCadaSegundoMientrasElServidorNoAtiende) {
    pusher.dejarDeEscuchar();
    // The call ends normally although nobody is listening: the failure is logged and left to the
    // retry timer, not thrown to the caller.
    conectar();
    ASSERT_TRUE(enLog(QStringLiteral("ReverbClient: error de conexión: ")));
    // The first retry comes after one second and fails too; the next one comes after another
    // second, with no growing delay.
    timers.avanzar(1s);
    ASSERT_TRUE(enLog(QStringLiteral("ReverbClient: error de conexión: "), 2));

    ASSERT_TRUE(pusher.volverAEscuchar());
    timers.avanzar(1s);
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));
    marcar();
}

TEST_F(ReverbClientTest, unaAutorizacionRechazadaNoSuscribeNiReconecta) {
    // preparar changes the backend's answer for the row, and the token is the good one unless the
    // row gives another.
    struct Caso {
        const char* nombre;
        std::function<void(FakeBackend&)> preparar;
        QString token = kToken;
    };
    // Everything but a 200 whose "auth" is text counts as a refusal: a wrong token, a 200 without
    // it or with a number, a 201 that does carry it, a 500, a dropped connection and a redirect.
    const Caso casos[] = {
        {"otro token (403)", [](FakeBackend&) {}, QStringLiteral("otro")},
        {"token con salto de línea", [](FakeBackend&) {}, kToken + QStringLiteral("\r\nX-Otro: 1")},
        {"200 sin auth",
         [](FakeBackend& b) {
             b.on("POST", QStringLiteral("/broadcasting/auth"), FakeResponse::json(200, Json{{"otro", "x"}}));
         }},
        {"auth que no es texto",
         [](FakeBackend& b) {
             b.on("POST", QStringLiteral("/broadcasting/auth"), FakeResponse::json(200, Json{{"auth", 1}}));
         }},
        {"201 con auth",
         [](FakeBackend& b) {
             b.on("POST", QStringLiteral("/broadcasting/auth"), FakeResponse::json(201, Json{{"auth", "k:f"}}));
         }},
        {"500",
         [](FakeBackend& b) { b.on("POST", QStringLiteral("/broadcasting/auth"), FakeResponse::text(500, "<html>")); }},
        {"sin respuesta",
         [](FakeBackend& b) { b.on("POST", QStringLiteral("/broadcasting/auth"), FakeResponse::drop()); }},
        {"una redirección (no se sigue)",
         [](FakeBackend& b) {
             // The second address would answer with a valid body. If the client followed the
             // redirect it would subscribe, and the token could travel wherever the header points.
             b.on("POST", QStringLiteral("/broadcasting/auth"),
                  FakeResponse::empty(307).withHeader("Location",
                                                      (b.baseUrl() + QStringLiteral("/otra-auth")).toUtf8()));
             b.on("POST", QStringLiteral("/otra-auth"), FakeResponse::json(200, Json{{"auth", "k:f"}}));
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each row overrides the backend's answers, so it gets a backend of its own and leaves
        // nothing behind for the next.
        FakeBackend backendDelCaso;
        pusher.servirAutorizacion(backendDelCaso, kToken);
        // Runs after servirAutorizacion so that the row's answer takes the place of the normal
        // one.
        caso.preparar(backendDelCaso);
        pusher.clearFrames();
        // Emptied so that the wait below finds this row's refusal and not the previous one's.
        log.clear();
        cliente = std::make_unique<ReverbClient>(
            RealtimeConfig(backendDelCaso.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), timers);
        conectar(caso.token);

        ASSERT_TRUE(enLog(QStringLiteral("ReverbClient: autorización del canal rechazada: ")));
        // Two seconds are more than the one-second delay after a drop, so a retry would have
        // happened by now.
        timers.avanzar(2s);
        procesarEventos(20);
        EXPECT_TRUE(pusher.framesDe(QStringLiteral("pusher:subscribe")).isEmpty());
        EXPECT_TRUE(log.filter(QStringLiteral("error de conexión")).isEmpty());
        EXPECT_TRUE(backendDelCaso.requestsTo("POST", QStringLiteral("/otra-auth")).isEmpty());
        // The connection stays open, just without the channel: a refused authorisation does not
        // end it.
        EXPECT_EQ(pusher.conexionesAbiertas(), 1);
        // The client must go before this row's backend, which is destroyed at the end of the
        // iteration.
        cliente.reset();
        ASSERT_TRUE(esperarHasta([&] { return pusher.conexionesAbiertas() == 0; }));
    }
    EXPECT_TRUE(codigos.isEmpty());
}

TEST_F(ReverbClientTest, unErrorDelServidorSeRegistraSinCortarLaConexion) {
    // The backend signs for another socket: the server refuses the subscription with "pusher:error".
    backend.on("POST", QStringLiteral("/broadcasting/auth"), FakeResponse::json(200, Json{{"auth", "k:firma-ajena"}}));
    conectar();
    ASSERT_TRUE(enLog(QStringLiteral("ReverbClient: error del servidor (código 4009)")));
    // Code 4009 without a close does not end the client's attempts nor the connection, and five
    // seconds are enough for a retry to show. The client stays connected without the subscription.
    timers.avanzar(5s);
    procesarEventos(20);
    EXPECT_EQ(pusher.conexionesAceptadas(), 1);
    EXPECT_EQ(pusher.conexionesAbiertas(), 1);
    EXPECT_FALSE(pusher.suscripto(kCanal));
}

TEST_F(ReverbClientTest, contestaElPingDelServidorYPingueaTrasElTiempoDeInactividad) {
    // Set before connecting, because the server announces this time to the client when the
    // connection is established.
    pusher.setActivityTimeout(10);
    conectar();
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));

    // Any ping from the server is answered at once, with no need to move the fake time.
    pusher.ping();
    ASSERT_TRUE(pusher.esperarFrames(QStringLiteral("pusher:pong"), 1));

    // Quiet for the server's activity timeout (10 s): the client pings, and the server's pong keeps the
    // connection past the 30 s the client gives it.
    timers.avanzar(10s);
    ASSERT_TRUE(pusher.esperarFrames(QStringLiteral("pusher:ping"), 1));
    procesarEventos(50);  // the pong comes back
    // The first ping left at 10 s, so its deadline was 40 s, exactly where this advance ends. The
    // pong cancelled it, and the new quiet stretch brings the second ping on the way.
    timers.avanzar(30s);
    EXPECT_TRUE(log.filter(QStringLiteral("error de conexión")).isEmpty());
    ASSERT_TRUE(pusher.esperarFrames(QStringLiteral("pusher:ping"), 2));
    // Lets the second pong arrive before the server stops answering, so that the third ping is the
    // one left without a reply.
    procesarEventos(50);

    // No pong within 30 s: the connection is taken for lost and opened again a second later.
    pusher.setResponderPings(false);
    timers.avanzar(10s);
    ASSERT_TRUE(pusher.esperarFrames(QStringLiteral("pusher:ping"), 3));
    timers.avanzar(30s);
    EXPECT_TRUE(enLog(QStringLiteral("ReverbClient: error de conexión: el servidor no respondió al ping")));
    timers.avanzar(1s);
    ASSERT_TRUE(pusher.esperarConexiones(2));
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));
    EXPECT_EQ(pusher.conexionesAceptadas(), 2);
}

TEST_F(ReverbClientTest, desconectarConUnaReconexionPendienteLaCancela) {
    EXPECT_NO_THROW(esperar(cliente->desconectar()));  // never connected
    conectar();
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));
    pusher.cortarTodas();
    ASSERT_TRUE(enLog(QStringLiteral("ReverbClient: error de conexión: ")));

    // Called twice in a row: the first call drops the pending retry, and the second finds nothing
    // to end and must still finish.
    esperar(cliente->desconectar());
    esperar(cliente->desconectar());
    // Far beyond the second the retry would have waited, so an uncancelled one would raise the
    // count of connections.
    timers.avanzar(10min);
    procesarEventos(50);
    EXPECT_EQ(pusher.conexionesAceptadas(), 1);
    EXPECT_EQ(timers.pendientes(), 0u);
}

TEST_F(ReverbClientTest, desconectarCierraLaConexionYNoEntregaMas) {
    conectar();
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));
    esperar(cliente->desconectar());
    ASSERT_TRUE(esperarHasta([&] { return pusher.conexionesAbiertas() == 0; }));
    procesarEventos(20);
    // A close the client asked for is not a lost connection: it is not logged as an error and
    // leaves no retry or ping timer behind.
    EXPECT_TRUE(log.filter(QStringLiteral("error de conexión")).isEmpty());
    EXPECT_EQ(timers.pendientes(), 0u);

    // The same client connects again afterwards.
    conectar();
    ASSERT_TRUE(pusher.esperarConexiones(2));
    ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));
    marcar();
}

TEST_F(ReverbClientTest, terminarMientrasAutorizaAbortaElPedidoYNoSuscribe) {
    // Each function takes the pointer by reference so that "destruir" can delete the client
    // itself, while "desconectar" keeps it alive.
    const std::pair<const char*, std::function<void(std::unique_ptr<ReverbClient>&)>> casos[] = {
        {"desconectar", [](std::unique_ptr<ReverbClient>& c) { esperar(c->desconectar()); }},
        {"destruir", [](std::unique_ptr<ReverbClient>& c) { c.reset(); }},
    };
    // The backend receives the request and never answers, which holds the client between the
    // connection and the subscription.
    backend.on("POST", QStringLiteral("/broadcasting/auth"), FakeResponse::hang());
    for (const auto& [nombre, terminar] : casos) {
        SCOPED_TRACE(nombre);
        backend.clearRequests();
        pusher.clearFrames();
        cliente = std::make_unique<ReverbClient>(
            RealtimeConfig(backend.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), timers);
        conectar();
        // The client is ended only once the request is in flight; earlier there would be nothing
        // to abort.
        ASSERT_TRUE(backend.waitForRequests(1));

        terminar(cliente);
        // No open connection at the backend means that the request was aborted and not just
        // forgotten, and the connection to the realtime server closes too.
        ASSERT_TRUE(esperarHasta([&] { return backend.openConnections() == 0 && pusher.conexionesAbiertas() == 0; }));
        // A minute later nothing has been subscribed and no timer remains, so the aborted request
        // is not taken for a drop to retry.
        timers.avanzar(1min);
        procesarEventos(20);
        EXPECT_TRUE(pusher.framesDe(QStringLiteral("pusher:subscribe")).isEmpty());
        EXPECT_EQ(timers.pendientes(), 0u);
    }
}

TEST_F(ReverbClientTest, elCallbackPuedeTerminarElClienteSinRecibirMas) {
    // Here desconectar is launched and not awaited: the callback is a plain function running
    // inside the client's own delivery, so it cannot wait there for the client to finish.
    const std::pair<const char*, std::function<void(std::unique_ptr<ReverbClient>&)>> casos[] = {
        {"desconectar", [](std::unique_ptr<ReverbClient>& c) { lanzar(c->desconectar(), QStringLiteral("prueba")); }},
        {"destruir", [](std::unique_ptr<ReverbClient>& c) { c.reset(); }},
    };
    for (const auto& [nombre, terminar] : casos) {
        SCOPED_TRACE(nombre);
        codigos.clear();
        cliente = std::make_unique<ReverbClient>(
            RealtimeConfig(backend.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), timers);
        // terminar is copied into the callback by name, since a structured binding cannot be
        // captured directly in C++17. With "destruir", the client is deleted while its callback is
        // still running, so nothing after the callback may touch it.
        esperar(cliente->conectarASesion(
            [&, terminar = terminar](const QString& codigo) {
                // The code is noted before the client is ended, so the list shows exactly how many
                // deliveries took place.
                codigos << codigo;
                terminar(cliente);
            },
            kSesion, kToken));
        ASSERT_TRUE(pusher.esperarSuscripcion(kCanal));

        // Three events in one go: the first closes the dialog, the other two reach nobody.
        for (const char* codigo : {"1", "2", "3"}) pusher.emitir(kCanal, kEvento, Json{{"codigo", codigo}});
        ASSERT_TRUE(esperarHasta([&] { return pusher.conexionesAbiertas() == 0; }));
        procesarEventos(20);
        // Only the first code was delivered, although the other two may already have been received
        // when the client ended.
        EXPECT_EQ(codigos, QStringList{QStringLiteral("1")});
        timers.avanzar(1min);
        EXPECT_EQ(timers.pendientes(), 0u);
    }
}

}  // namespace
