// WebSocketClient against the test server of websockets: the opening and its refusals, frames both ways,
// what a server may send (fragments, pings, closes, what breaks the protocol), the closing handshake, the
// deadlines on the fake timers, and the ends of the connection.
#include "core/realtime/websocket_client.h"

#include "core/platform/fakes/fake_timers.h"
#include "support/async_test.h"
#include "support/certificado_de_prueba.h"
#include "support/fake_websocket_server.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>
#include <vector>

using testing_support::esperarHasta;
using testing_support::FakeWebSocketServer;
using testing_support::procesarEventos;
using testing_support::WebSocketDelServidor;
using websocket::Mensaje;
using websocket::Opcode;
using namespace std::chrono_literals;
namespace codigo = websocket::codigo;

namespace {

// Built without a mask, because in the protocol only the client masks its frames. With fin false
// the frame is a fragment, so the message stays open until a continuation frame with fin true
// arrives: "Hel" with false, then "lo", make one "Hello".
QByteArray deServidor(Opcode opcode, const QByteArray& datos, bool fin = true) {
    return websocket::trama(opcode, datos, std::nullopt, fin);
}

// The answer to an opening, with the fields given after the status line.
QByteArray respuesta(const QByteArray& estado, const QByteArray& campos) {
    // Each field in campos must bring its own line ending. The last "\r\n" added here is then the
    // blank line that ends the header, and whatever a test appends after it is already websocket
    // data.
    return "HTTP/1.1 " + estado + "\r\n" + campos + "\r\n";
}

// A plain server on the local machine and one observed client for each test. The client's signals
// are only recorded here, and the tests wait on those records through esperarHasta, since both
// ends run on the same event loop.
class WebSocketClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left. Each pointer goes into a unique_ptr, which makes the fixture the owner of the
        // server's end.
        QObject::connect(&server, &FakeWebSocketServer::newConnection, [this] {
            while (WebSocketDelServidor* c = server.nextPendingConnection()) conexiones.emplace_back(c);
        });
        observar(*cliente);
    }

    // These handlers are connected before those a test adds, and Qt runs direct handlers in the
    // order of connection. A message is therefore in mensajes before a test's own handler acts on
    // the client.
    void observar(WebSocketClient& c) {
        QObject::connect(&c, &WebSocketClient::connected, [this] { ++conectado; });
        QObject::connect(&c, &WebSocketClient::textMessageReceived, [this](const QString& m) { mensajes << m; });
        QObject::connect(&c, &WebSocketClient::disconnected,
                         [this](int codigoDeCierre) { cierres.push_back(codigoDeCierre); });
        QObject::connect(&c, &WebSocketClient::errorOccurred,
                         [this](QAbstractSocket::SocketError e) { errores.push_back(e); });
    }
    // A fresh client, observed like the first.
    void otroCliente() {
        // The new client is built first and the assignment then destroys the old one. The records
        // are cleared after that, so nothing the old client emits while it goes away is counted
        // for the new one. conexiones and the server's list of openings are kept, so those go on
        // growing across clients.
        cliente = std::make_unique<WebSocketClient>(timers);
        observar(*cliente);
        conectado = 0;
        mensajes.clear();
        cierres.clear();
        errores.clear();
    }

    // destino is filled in last, so a percent sign in it is not taken for a place marker by the
    // arg() that puts in the port.
    QUrl url(const QString& destino = QStringLiteral("/app/clave?protocol=7")) const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(server.serverPort()).arg(destino));
    }
    // Opens the client and waits for both ends of the connection.
    WebSocketDelServidor& abrir() {
        // Connections of earlier clients stay in the vector, so the new one is recognised by the
        // count taken before open(). The wait also asks for conectado to be exactly 1, so a second
        // call in a test needs otroCliente() first, which sets it back to 0. The reference
        // returned stays good when the vector grows, because the connection lives on the heap
        // behind its unique_ptr.
        const std::size_t antes = conexiones.size();
        cliente->open(url());
        EXPECT_TRUE(esperarHasta([&] { return conectado == 1 && conexiones.size() == antes + 1; }));
        return *conexiones.back();
    }
    // Waits for the first disconnected signal. Tests read errores right after it with no further
    // wait, which relies on the error being emitted before the end.
    bool terminado() {
        return esperarHasta([&] { return !cierres.empty(); });
    }

    // Declared before cliente, which is built from it: members are built in this order and
    // destroyed in the reverse one, so the timers are still there when the client goes.
    FakeTimerSource timers;
    FakeWebSocketServer server;
    std::vector<std::unique_ptr<WebSocketDelServidor>> conexiones;
    std::unique_ptr<WebSocketClient> cliente = std::make_unique<WebSocketClient>(timers);
    int conectado = 0;
    QStringList mensajes;
    // A list and not just the last code, so that comparing it with a vector of one element also
    // proves the end was announced exactly once. The same holds for errores.
    std::vector<int> cierres;
    std::vector<QAbstractSocket::SocketError> errores;
};

TEST_F(WebSocketClientTest, laAperturaLlevaSusCamposYCadaTramaVaConUnaMascaraNueva) {
    WebSocketDelServidor& conexion = abrir();
    EXPECT_EQ(cliente->state(), QAbstractSocket::ConnectedState);
    ASSERT_EQ(server.pedidos().size(), 1);
    const websocket::Cabeceras& pedido = server.pedidos()[0];
    EXPECT_EQ(pedido.primeraLinea, "GET /app/clave?protocol=7 HTTP/1.1");
    EXPECT_EQ(pedido.valor("Host"), "127.0.0.1:" + QByteArray::number(server.serverPort()));
    EXPECT_EQ(pedido.valor("Upgrade"), "websocket");
    EXPECT_EQ(pedido.valor("Connection"), "Upgrade");
    EXPECT_EQ(pedido.valor("Sec-WebSocket-Version"), "13");
    // The protocol wants a key of 16 bytes in base64, so the size is checked after decoding and
    // not on the text.
    EXPECT_EQ(QByteArray::fromBase64(pedido.valor("Sec-WebSocket-Key")).size(), 16);
    // No extension is offered, which is why an answer that names one has to be refused.
    EXPECT_TRUE(pedido.valor("Sec-WebSocket-Extensions").isEmpty());
    EXPECT_EQ(conexion.requestUrl().path(), QStringLiteral("/app/clave"));

    // Texts of every length form reach the server whole, each frame masked with a key of its own.
    const QStringList enviados = {QString(), QStringLiteral("hola"), QString(300, QLatin1Char('x')),
                                  QString(70000, QLatin1Char('y')) + QStringLiteral("ñ")};
    // The value returned counts UTF-8 bytes of the text, not characters and not the frame's
    // header. The texts take 0, 4, 300 and 70002 bytes, the last having 70001 characters with "ñ"
    // worth two bytes. They cover the 7-bit, 16-bit and 64-bit forms of the length.
    for (const QString& texto : enviados) EXPECT_EQ(cliente->sendTextMessage(texto), texto.toUtf8().size());
    ASSERT_TRUE(esperarHasta([&] { return conexion.recibidos().size() == enviados.size(); }));
    QSet<quint32> mascaras;
    for (qsizetype i = 0; i < enviados.size(); ++i) {
        const Mensaje& recibido = conexion.recibidos()[i];
        EXPECT_EQ(recibido.tipo, Mensaje::Tipo::texto);
        EXPECT_EQ(recibido.datos, enviados[i].toUtf8());
        // The server notes one mask for each frame of a message, so a single one shows that the
        // text was not split into fragments.
        ASSERT_EQ(recibido.mascaras.size(), 1);
        mascaras.insert(recibido.mascaras[0]);
    }
    // A set drops repeated values, so its size equals the number of texts only if no two frames
    // shared a mask.
    EXPECT_EQ(mascaras.size(), enviados.size());

    // And the server's, in order.
    const QStringList recibidos = {QString(125, QLatin1Char('a')), QString(126, QLatin1Char('b')),
                                   QString(65535, QLatin1Char('c')), QString(65536, QLatin1Char('d')),
                                   QStringLiteral("€uro")};
    for (const QString& texto : recibidos) conexion.sendTextMessage(texto);
    ASSERT_TRUE(esperarHasta([&] { return mensajes.size() == recibidos.size(); }));
    EXPECT_EQ(mensajes, recibidos);

    // Each opening has a key of its own.
    otroCliente();
    abrir();
    ASSERT_EQ(server.pedidos().size(), 2);
    EXPECT_NE(server.pedidos()[1].valor("Sec-WebSocket-Key"), pedido.valor("Sec-WebSocket-Key"));
    EXPECT_TRUE(cierres.empty());
    EXPECT_TRUE(errores.empty());
}

// Only a "101" with the accept of the key sent and the upgrade fields opens the websocket; a frame that came
// right after the answer is the first message then, and nothing otherwise.
TEST_F(WebSocketClientTest, unaAperturaQueNoEsLaDelProtocoloSeRechaza) {
    struct Caso {
        const char* nombre;
        // Receives the accept value that fits the key this client sent, and returns the whole
        // header, so a case can use the right value, change it or leave it out.
        std::function<QByteArray(const QByteArray& aceptacion)> respuesta;
        bool abre;
    };
    const QByteArray arriba = "Upgrade: websocket\r\nConnection: Upgrade\r\n";
    const auto con = [](const QByteArray& aceptacion) { return "Sec-WebSocket-Accept: " + aceptacion + "\r\n"; };
    // The cases that must fail differ from the good answer in one point, so a refusal can be put
    // down to that point.
    const Caso casos[] = {
        {"la del protocolo", [&](const QByteArray& a) { return respuesta("101 Switching Protocols", arriba + con(a)); },
         true},
        {"campos en otra caja y Connection con varios",
         [&](const QByteArray& a) {
             // Field names and the "websocket" token are compared without regard to case, and
             // Connection is a list separated by commas in which "upgrade" may stand anywhere. A
             // comparison of the whole value would refuse this valid answer.
             return respuesta(
                 "101 Switching Protocols",
                 "UPGRADE: WebSocket\r\nconnection: keep-alive, upgrade\r\nsec-websocket-accept: " + a + "\r\n");
         },
         true},
        {"la aceptación de otra clave",
         [&](const QByteArray&) {
             // A well-formed accept value, but of a fixed key. The client makes a new key for each
             // opening, so it must compare with its own and not merely see that the field is
             // there.
             return respuesta("101 Switching Protocols",
                              arriba + con(websocket::aceptacionDe("dGhlIHNhbXBsZSBub25jZQ==")));
         },
         false},
        {"sin aceptación", [&](const QByteArray&) { return respuesta("101 Switching Protocols", arriba); }, false},
        {"estado 200", [&](const QByteArray& a) { return respuesta("200 OK", arriba + con(a)); }, false},
        {"estado 403", [&](const QByteArray& a) { return respuesta("403 Forbidden", arriba + con(a)); }, false},
        {"sin Upgrade",
         [&](const QByteArray& a) { return respuesta("101 Switching Protocols", "Connection: Upgrade\r\n" + con(a)); },
         false},
        {"Connection sin upgrade",
         [&](const QByteArray& a) {
             return respuesta("101 Switching Protocols", "Upgrade: websocket\r\nConnection: keep-alive\r\n" + con(a));
         },
         false},
        {"una extensión no ofrecida",
         [&](const QByteArray& a) {
             return respuesta("101 Switching Protocols",
                              arriba + con(a) + "Sec-WebSocket-Extensions: permessage-deflate\r\n");
         },
         false},
        {"un subprotocolo no ofrecido",
         [&](const QByteArray& a) {
             return respuesta("101 Switching Protocols", arriba + con(a) + "Sec-WebSocket-Protocol: chat\r\n");
         },
         false},
        {"un campo mal formado",
         [&](const QByteArray& a) {
             // All the required fields are right here; the line without a colon alone must be
             // enough to refuse the answer.
             return respuesta("101 Switching Protocols", arriba + con(a) + "sin dos puntos\r\n");
         },
         false},
        {"campos que no terminan",
         [&](const QByteArray& a) {
             // The blank line never comes, so the client can't wait for the end of the header. The
             // fake timers are not advanced in this test, so it has to be the size, above 17000
             // bytes, that ends the opening and not the deadline.
             return "HTTP/1.1 101 Switching Protocols\r\n" + arriba + con(a) + "X-Relleno: " + QByteArray(17000, 'a');
         },
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        otroCliente();
        server.setRespuestaDeApertura(
            [&](const QByteArray& a) { return caso.respuesta(a) + deServidor(Opcode::texto, "primero"); });
        cliente->open(url());
        if (caso.abre) {
            // Waits for the message and not for connected, since the message can only come after
            // it; conectado is then checked to be exactly 1.
            ASSERT_TRUE(esperarHasta([&] { return !mensajes.isEmpty(); }));
            EXPECT_EQ(conectado, 1);
            EXPECT_EQ(mensajes, QStringList{QStringLiteral("primero")});
            EXPECT_EQ(cliente->state(), QAbstractSocket::ConnectedState);
            EXPECT_TRUE(cierres.empty());
            continue;
        }
        ASSERT_TRUE(terminado());
        EXPECT_EQ(conectado, 0);
        EXPECT_TRUE(mensajes.isEmpty());
        // The TCP connection itself was accepted in these cases, yet a refused opening is reported
        // with the same error as a closed port.
        EXPECT_EQ(errores, std::vector{QAbstractSocket::ConnectionRefusedError});
        EXPECT_EQ(cierres, std::vector{codigo::anormal});
        EXPECT_FALSE(cliente->errorString().isEmpty());
        EXPECT_EQ(cliente->state(), QAbstractSocket::UnconnectedState);
        // The deadline of the opening has to be cancelled on failure as well, or it would fire
        // later on a client that has already ended.
        EXPECT_EQ(timers.pendientes(), 0u);
    }
}

// What a server may send, and how the client answers it: a message in fragments is given whole, a ping gets
// its pong, a close its echo and the end with its code; what breaks the protocol ends the connection with the
// code that says why.
TEST_F(WebSocketClientTest, loQueMandaElServidorYComoLoContesta) {
    // 614400 bytes, below the limit of 1048576 on its own, while two of them make 1228800. The
    // case with two fragments passes only if the client adds up the sizes over the whole message.
    const QByteArray grande(600 * 1024, 'g');
    struct Caso {
        const char* nombre;
        QByteArray crudo;
        QStringList mensajes;
        int cierre = 0;                                 // the client's end, 0 when the connection stays
        int cierreEnElServidor = 0;                     // the code of the close frame the server got
        std::optional<QByteArray> pong = std::nullopt;  // the payload of the pong the server got
        const char* motivo = nullptr;  // the client's closeReason(): the server's; any text when the client closed
    };
    // The message over 1 MiB only announces 2 MiB in its length field and sends 1000 bytes, so the
    // client must refuse it from the header, without waiting for the rest. In the cut UTF-8 case
    // the first fragment ends inside a three-byte character, which is allowed by itself; the "a"
    // that follows makes it invalid, so the check has to span fragments. The "ma\xF1" literal is
    // split because the "a" after it would be read as one more hexadecimal digit.
    const Caso casos[] = {
        {"texto en fragmentos",
         deServidor(Opcode::texto, "Hel", false) + deServidor(Opcode::continuacion, "lo"),
         {"Hello"}},
        {"texto en tres fragmentos con un ping entre ellos",
         deServidor(Opcode::texto, "Ho", false) + deServidor(Opcode::continuacion, "l", false) +
             deServidor(Opcode::ping, "entre") + deServidor(Opcode::continuacion, "a"),
         {"Hola"},
         0,
         0,
         QByteArray("entre")},
        {"ping", deServidor(Opcode::ping, "¿estás?"), {}, 0, 0, QByteArray("¿estás?")},
        {"un pong sin ping se ignora", deServidor(Opcode::pong, "x"), {}},
        {"cierre con código y motivo",
         deServidor(Opcode::texto, "último") +
             deServidor(Opcode::cierre, websocket::datosDeCierre(4001, QStringLiteral("Application does not exist"))),
         {"último"},
         4001,
         4001,
         std::nullopt,
         "Application does not exist"},
        {"cierre sin código",
         deServidor(Opcode::cierre, {}),
         {},
         codigo::sinCodigo,
         codigo::sinCodigo,
         std::nullopt,
         ""},
        {"mensaje de más de 1 MiB",
         QByteArray::fromHex("817f0000000000200000") + QByteArray(1000, 'a'),
         {},
         codigo::mensajeDemasiadoGrande,
         codigo::mensajeDemasiadoGrande},
        {"fragmentos de más de 1 MiB",
         deServidor(Opcode::texto, grande, false) + deServidor(Opcode::continuacion, grande),
         {},
         codigo::mensajeDemasiadoGrande,
         codigo::mensajeDemasiadoGrande},
        {"texto que no es UTF-8",
         deServidor(Opcode::texto,
                    "ma\xF1"
                    "ana"),
         {},
         codigo::datosInvalidos,
         codigo::datosInvalidos},
        {"UTF-8 cortado entre fragmentos",
         deServidor(Opcode::texto, "\xE2\x82", false) + deServidor(Opcode::continuacion, "a"),
         {},
         codigo::datosInvalidos,
         codigo::datosInvalidos},
        {"binario", deServidor(Opcode::binario, "\x01\x02"), {}, codigo::datosNoAceptados, codigo::datosNoAceptados},
        {"trama con máscara",
         websocket::trama(Opcode::texto, "a", 0x11223344),
         {},
         codigo::errorDeProtocolo,
         codigo::errorDeProtocolo},
        {"bits reservados", QByteArray::fromHex("c10161"), {}, codigo::errorDeProtocolo, codigo::errorDeProtocolo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        otroCliente();
        WebSocketDelServidor& conexion = abrir();
        // The bytes go out as they are, without the server's own framing, which is what lets a
        // case send frames that break the protocol.
        conexion.enviarCrudo(caso.crudo);
        if (caso.cierre != 0) {
            ASSERT_TRUE(terminado());
            EXPECT_EQ(cierres, std::vector{caso.cierre});
            EXPECT_EQ(cliente->closeCode(), caso.cierre);
            // Even when the server broke the protocol the client ends with a close frame that
            // carries a code, so this counts as a closing handshake and no error is emitted.
            EXPECT_TRUE(errores.empty());
            // The client's end and the arrival of its close frame at the server are seen
            // separately, hence a second wait. 0 means that no close frame has come yet; an empty
            // one gives sinCodigo instead.
            ASSERT_TRUE(esperarHasta([&] { return conexion.closeCode() != 0; }));
            EXPECT_EQ(conexion.closeCode(), caso.cierreEnElServidor);
            ASSERT_TRUE(esperarHasta([&] { return !conexion.abierto(); }));
            // Messages that came before the close must still be delivered: "último" is expected
            // although the close frame was sent together with it.
            EXPECT_EQ(mensajes, caso.mensajes);
            // A null motivo accepts any text that isn't empty, for the closes the client starts by
            // itself. An empty string is a different case: the server gave no reason, and
            // closeReason() must be empty too.
            if (caso.motivo)
                EXPECT_EQ(cliente->closeReason(), QString::fromUtf8(caso.motivo));
            else
                EXPECT_FALSE(cliente->closeReason().isEmpty());
        } else {
            // A message after them shows they were all handled, and the connection still open.
            conexion.sendTextMessage(QStringLiteral("fin"));
            ASSERT_TRUE(esperarHasta([&] { return mensajes.contains(QStringLiteral("fin")); }));
            EXPECT_EQ(mensajes, caso.mensajes + QStringList{QStringLiteral("fin")});
            EXPECT_TRUE(cierres.empty());
        }
        if (caso.pong) {
            // "fin" travels from the server to the client and says nothing about the opposite
            // direction, so the pong needs a wait of its own. Its payload must be that of the
            // ping, byte for byte.
            ASSERT_TRUE(esperarHasta([&] {
                return std::any_of(conexion.recibidos().begin(), conexion.recibidos().end(),
                                   [](const Mensaje& m) { return m.tipo == Mensaje::Tipo::pong; });
            }));
            const auto pong = std::find_if(conexion.recibidos().begin(), conexion.recibidos().end(),
                                           [](const Mensaje& m) { return m.tipo == Mensaje::Tipo::pong; });
            EXPECT_EQ(pong->datos, *caso.pong);
        }
    }
}

TEST_F(WebSocketClientTest, cerrarHaceElSaludoDeCierreYEsperaAlServidorConUnLimite) {
    WebSocketDelServidor& conexion = abrir();
    cliente->close(4100, QStringLiteral("chau"));
    // close() only starts the handshake, so the state is checked before the event loop runs. From
    // here on a text is not sent and sendTextMessage() returns 0.
    EXPECT_EQ(cliente->state(), QAbstractSocket::ClosingState);
    EXPECT_EQ(cliente->sendTextMessage(QStringLiteral("tarde")), 0);
    ASSERT_TRUE(terminado());
    // No wait is needed: with the fake timers standing still, the client ends only once the server
    // has answered, and by then the server has read the close frame.
    EXPECT_EQ(conexion.closeCode(), 4100);
    EXPECT_EQ(conexion.closeReason(), QStringLiteral("chau"));
    EXPECT_EQ(cierres, std::vector{4100});
    EXPECT_TRUE(errores.empty());
    // The answer must also cancel the deadline that close() set.
    EXPECT_EQ(timers.pendientes(), 0u);

    // A server that never answers the close: the connection ends at the deadline all the same.
    otroCliente();
    server.setRespuestaDeApertura([](const QByteArray& a) {
        return respuesta("101 Switching Protocols",
                         "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + a + "\r\n");
    });
    cliente->open(url());
    // Waits on the client alone and not through abrir(), which would also ask for a new connection
    // on the server's side.
    ASSERT_TRUE(esperarHasta([&] { return conectado == 1; }));
    cliente->close();
    // One millisecond short of the limit, followed by a turn of real events, shows that the client
    // neither gives up early nor receives an answer. The last millisecond then ends it within
    // avanzar(), so the checks follow without a wait.
    timers.avanzar(WebSocketClient::kLimite - 1ms);
    procesarEventos(20);
    EXPECT_TRUE(cierres.empty());
    timers.avanzar(1ms);
    // The code stays that of the client's own close, normal by default, and doesn't turn into
    // anormal because the server kept silent.
    EXPECT_EQ(cierres, std::vector{codigo::normal});
    EXPECT_EQ(cliente->state(), QAbstractSocket::UnconnectedState);
}

// Every end that is no closing handshake is an error, then the end with 1006.
TEST_F(WebSocketClientTest, losFinesSinCierreSonErroresConElCodigo1006) {
    struct Caso {
        const char* nombre;
        std::function<void()> provocar;
        QAbstractSocket::SocketError error;
    };
    // The order matters, as the cases share one server: the first needs its usual answer, the
    // second replaces that answer for good, and the third closes the server. The last needs no
    // server at all, since the address is refused for its scheme.
    const Caso casos[] = {
        {"un corte", [&] { abrir().abort(); }, QAbstractSocket::RemoteHostClosedError},
        {"un servidor que no contesta la apertura",
         [&] {
             server.setRespuestaDeApertura([](const QByteArray&) { return QByteArray(); });
             cliente->open(url());
             // Time moves right after open(), with no wait for the TCP connection. The deadline
             // therefore has to start inside open(): one started on connecting would miss these
             // milliseconds and not expire with the last one.
             timers.avanzar(WebSocketClient::kLimite - 1ms);
             procesarEventos(20);
             EXPECT_TRUE(cierres.empty());
             timers.avanzar(1ms);
         },
         QAbstractSocket::SocketTimeoutError},
        {"un puerto cerrado",
         [&] {
             server.close();
             cliente->open(url());
         },
         QAbstractSocket::ConnectionRefusedError},
        {"una dirección que no es de websocket",
         [&] { cliente->open(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()))); },
         QAbstractSocket::HostNotFoundError},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        otroCliente();
        caso.provocar();
        // Works too for an end announced inside open() itself, because the observers were
        // connected before and the record is already there.
        ASSERT_TRUE(terminado());
        EXPECT_EQ(errores, std::vector{caso.error});
        EXPECT_EQ(cierres, std::vector{codigo::anormal});
        EXPECT_EQ(cliente->closeCode(), codigo::anormal);
        EXPECT_EQ(timers.pendientes(), 0u);
    }
}

// wss:// goes over TLS and verifies the server: a client that trusts its certificate opens the websocket and
// talks through it; one with the system's trust refuses the server before any opening is sent.
TEST_F(WebSocketClientTest, wssVaPorTlsYVerificaAlServidor) {
    FakeWebSocketServer seguro;
    seguro.setTls(testing_support::tlsDelServidorDePrueba());
    ASSERT_TRUE(seguro.listen());
    std::unique_ptr<WebSocketDelServidor> conexion;
    QObject::connect(&seguro, &FakeWebSocketServer::newConnection,
                     [&] { conexion.reset(seguro.nextPendingConnection()); });
    const QUrl direccion(QStringLiteral("wss://127.0.0.1:%1/app/clave").arg(seguro.serverPort()));

    // Has to come before open(), as the TLS handshake uses the configuration the client has at
    // that moment.
    cliente->setSslConfiguration(testing_support::tlsQueConfiaEnLaPrueba());
    cliente->open(direccion);
    ASSERT_TRUE(esperarHasta([&] { return conectado == 1 && conexion; }));
    EXPECT_EQ(seguro.pedidos().value(0).valor("Host"), "127.0.0.1:" + QByteArray::number(seguro.serverPort()));
    cliente->sendTextMessage(QStringLiteral("por TLS"));
    conexion->sendTextMessage(QStringLiteral("también"));
    ASSERT_TRUE(esperarHasta([&] { return !conexion->recibidos().isEmpty() && !mensajes.isEmpty(); }));
    EXPECT_EQ(conexion->recibidos()[0].datos, "por TLS");
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("también")});
    cliente->close();
    ASSERT_TRUE(terminado());
    EXPECT_EQ(cierres, std::vector{codigo::normal});

    // The new client gets no setSslConfiguration(), and the trust given to the first one is not
    // shared, so the test certificate is unknown to it.
    otroCliente();
    cliente->open(direccion);
    ASSERT_TRUE(terminado());
    EXPECT_EQ(errores, std::vector{QAbstractSocket::SslHandshakeFailedError});
    EXPECT_EQ(cierres, std::vector{codigo::anormal});
    EXPECT_EQ(conectado, 0);
    // Still only the opening of the first client: the request, with its path and key, must not go
    // out before the certificate has been verified.
    EXPECT_EQ(seguro.pedidos().size(), 1);
}

// A handler may end or destroy the client: the messages that came with it reach nobody.
TEST_F(WebSocketClientTest, unManejadorPuedeTerminarOBorrarElCliente) {
    // The actions take the fixture's unique_ptr by reference and not the client, so that "delete"
    // can destroy the client while it is still emitting the signal. otroCliente() then fills the
    // empty pointer for the next case.
    const std::pair<const char*, std::function<void(std::unique_ptr<WebSocketClient>&)>> casos[] = {
        {"abort", [](std::unique_ptr<WebSocketClient>& c) { c->abort(); }},
        {"close", [](std::unique_ptr<WebSocketClient>& c) { c->close(); }},
        {"delete", [](std::unique_ptr<WebSocketClient>& c) { c.reset(); }},
        {"open", [this](std::unique_ptr<WebSocketClient>& c) { c->open(url()); }},
    };
    for (const auto& [nombre, terminar] : casos) {
        SCOPED_TRACE(nombre);
        otroCliente();
        WebSocketDelServidor& conexion = abrir();
        // Connected after the observers of the fixture, so "1" is recorded before the action runs.
        // terminar is copied by name in the capture because a structured binding can't be captured
        // directly in C++17.
        QObject::connect(cliente.get(), &WebSocketClient::textMessageReceived,
                         [&, terminar = terminar] { terminar(cliente); });
        // The three frames go in one write, so "2" and "3" may already be in the client's buffer
        // when the handler of "1" runs. After the handler returns, the client has to notice that
        // it was ended, reopened or destroyed before it reads on.
        conexion.enviarCrudo(deServidor(Opcode::texto, "1") + deServidor(Opcode::texto, "2") +
                             deServidor(Opcode::texto, "3"));
        // All four actions must end this connection, "open" included, which leaves it for a new
        // one. The events processed afterwards give a late "2" or "3" the chance to show up, also
        // on the reopened client.
        ASSERT_TRUE(esperarHasta([&] { return !conexion.abierto(); }));
        procesarEventos(20);
        EXPECT_EQ(mensajes, QStringList{QStringLiteral("1")});
    }
}

}  // namespace
