/*
 * Checks a scripted HTTP backend from the outside, over real loopback sockets, down to the bytes
 * it writes and the moment it closes. A hand-written client gathers what arrives in one buffer and
 * cuts complete answers off its front, so bytes of a following answer wait there for the next
 * call. The usual path is to register routes, send a request, take the answer and then look at the
 * backend's request log. Failure cases read the raw buffer instead, since no complete answer ever
 * comes.
 */
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/parte_del_backend.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

#include <memory>

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using namespace std::chrono_literals;

namespace {

// One parsed answer. The headers stay in a list, in the order received and with repeated names
// kept.
struct RawResponse {
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Names compare without regard to case, as HTTP asks, and the first match wins. A missing
    // header gives an empty value, which reads as 0 when turned into a number.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
        return {};
    }
};

// A plain socket that speaks HTTP/1.1 by hand, to see exactly what the server writes.
class RawClient {
public:
    // The signals are connected before connecting to the host, so no early event is lost. The wait
    // ends on success or on an error; a refused port therefore still leaves a usable object, to be
    // asked through connected() and error().
    explicit RawClient(quint16 port) {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] { m_closed = true; });
        QObject::connect(&m_socket, &QTcpSocket::errorOccurred,
                         [this](QAbstractSocket::SocketError e) { m_error = e; });
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        esperarHasta([this] { return m_socket.state() == QAbstractSocket::ConnectedState || m_error.has_value(); });
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    std::optional<QAbstractSocket::SocketError> error() const { return m_error; }

    // The flush hands the bytes to the system now instead of at the next turn of the event loop,
    // so two sends with events processed between them reach the server as separate writes.
    void send(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Each extra header must bring its own line ending; the final one added here is the blank line
    // that closes the head.
    void get(const QByteArray& target, const QByteArray& extraHeaders = {}) {
        send("GET " + target + " HTTP/1.1\r\nHost: x\r\n" + extraHeaders + "\r\n");
    }

    // Waits for one complete answer and takes it from what was received.
    std::optional<RawResponse> response(int ms = 3000) {
        std::optional<RawResponse> r;
        // A successful take() removes the answer from the buffer, so its result has to be kept
        // from inside the condition; asking again afterwards would look for the next answer.
        esperarHasta([&] { return (r = take()).has_value() || m_closed; }, ms);
        // The wait may also end by the close or by time. One last try picks up an answer whose
        // final bytes came in just then; with none, the caller gets nullopt.
        if (!r) r = take();
        return r;
    }
    bool waitForClose(int ms = 3000) {
        return esperarHasta([this] { return m_closed; }, ms);
    }
    bool closed() const { return m_closed; }
    // Only what take() has not removed: after a complete answer was read, its bytes are no longer
    // here.
    const QByteArray& received() const { return m_received; }

private:
    // Parses the answer at the front of the buffer. While the head or the body is incomplete it
    // returns nullopt and leaves the buffer untouched, so it can be called again as more bytes
    // arrive.
    std::optional<RawResponse> take() {
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        if (end < 0) return std::nullopt;
        RawResponse r;
        const QList<QByteArray> lines = m_received.left(end).split('\n');
        // "HTTP/1.1 200 OK" split at the spaces has "200" in second place. value() gives an empty
        // text when that piece is missing, and the status is then 0.
        r.status = lines.value(0).split(' ').value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        // An answer without this header counts as having no body.
        const qsizetype length = r.header("Content-Length").toLongLong();
        // The 4 is the blank-line separator. With the head ending at 80 and a length of 8, the
        // answer is complete from 92 bytes on.
        if (m_received.size() < end + 4 + length) return std::nullopt;
        r.body = m_received.mid(end + 4, length);
        // Removing just this answer leaves a second one, received in the same read, at the front
        // for the next call.
        m_received.remove(0, end + 4 + length);
        return r;
    }

    QTcpSocket m_socket;
    QByteArray m_received;
    bool m_closed = false;
    // Optional because ConnectionRefusedError has the value 0: a plain enum could not tell
    // "refused" from "no error yet".
    std::optional<QAbstractSocket::SocketError> m_error;
};

// A fresh backend for each test, with its own routes and log. It outlives the locals of the test
// body, so a handler holding a reference to one of them must get no request after the body ends.
class FakeBackendTest : public ::testing::Test {
protected:
    FakeBackend backend;
};

TEST_F(FakeBackendTest, BaseUrlAndApiPrefix) {
    EXPECT_EQ(backend.baseUrl(), QStringLiteral("http://127.0.0.1:%1/api").arg(backend.port()));
    backend.on("GET", "/me", FakeResponse::json(200, Json{{"id", 1}}));
    backend.on("GET", "/broadcasting/auth", FakeResponse::json(200, Json{{"fuera", true}}));

    RawClient client(backend.port());
    client.get("/api/me");
    auto r = client.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->header("Content-Type"), "application/json");
    EXPECT_EQ(r->body, R"({"id":1})");
    EXPECT_TRUE(backend.lastRequest().underApi);

    // A target outside "/api" keeps its whole path.
    client.get("/broadcasting/auth");
    r = client.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, R"({"fuera":true})");
    EXPECT_FALSE(backend.lastRequest().underApi);
}

// Routes are tried from the last registered to the first, so the broad prefix goes in first and
// the narrower ones after it. Registered the other way round, the prefix would hide them.
TEST_F(FakeBackendTest, RoutesMatchNewestFirstByMethodAndPath) {
    backend.onPrefix("", "/ventas", FakeResponse::text(200, "prefijo"));
    backend.on("GET", "/ventas/7", FakeResponse::text(200, "exacta"));
    backend.onMatch([](const FakeRequest& r) { return r.queryValue("modo") == QStringLiteral("especial"); },
                    [](const FakeRequest& r) { return FakeResponse::text(200, "predicado " + r.method); });

    struct Caso {
        QByteArray method;
        QByteArray target;
        int status;
        QByteArray body;
    };
    // An empty method in the prefix route stands for any: POST misses the exact GET route and
    // falls to it. "/ventas/7/anular" is longer than the exact path, so it falls there too. The
    // PUT fits both prefix and predicate, and the newer predicate wins. "/clientes" fits none and
    // gets a 404 with a JSON message.
    const Caso casos[] = {
        {"GET", "/api/ventas/7", 200, "exacta"},
        {"POST", "/api/ventas/7", 200, "prefijo"},
        {"GET", "/api/ventas/7/anular", 200, "prefijo"},
        {"PUT", "/api/ventas/7?modo=especial", 200, "predicado PUT"},
        {"GET", "/api/clientes", 404, ""},
    };
    RawClient client(backend.port());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.target.toStdString());
        client.send(c.method + " " + c.target + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
        const auto r = client.response();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        if (c.status == 404) {
            EXPECT_EQ(r->header("Content-Type"), "application/json");
            EXPECT_TRUE(Json::parse(r->body.toStdString()).contains("message"));
        } else {
            EXPECT_EQ(r->body, c.body);
        }
    }
    // The request that found no route is logged as well.
    EXPECT_EQ(backend.requests().size(), 5);
}

TEST_F(FakeBackendTest, LogsEveryPartOfTheRequest) {
    backend.on("POST", "/ventas/a/b", FakeResponse::json(201, Json::object()));
    RawClient client(backend.port());
    const QByteArray body = R"({"z":1,"a":[1,2]})";
    client.send(
        "POST /api/ventas/a%2Fb?since=2024-05-01T12%3A00%3A00%2B00%3A00&q=dos+palabras&vacio=&solo HTTP/1.1\r\n"
        "Host: x\r\nAuthorization: Bearer t\r\nContent-Type: application/json\r\nContent-Length: " +
        QByteArray::number(body.size()) + "\r\n\r\n" + body);
    ASSERT_TRUE(client.response());

    const FakeRequest& r = backend.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.rawTarget, "/api/ventas/a%2Fb?since=2024-05-01T12%3A00%3A00%2B00%3A00&q=dos+palabras&vacio=&solo");
    // The raw path loses "/api" and the query but keeps its escapes, so a slash inside a segment
    // ("a%2Fb") can still be told from a separator; in the decoded path the two look alike.
    EXPECT_EQ(r.rawPath, "/ventas/a%2Fb");
    EXPECT_EQ(r.path, "/ventas/a/b");
    // "%2B" decodes to a plus sign while a bare "+" becomes a space. "vacio=" and "solo" both end
    // up with an empty value.
    const QList<std::pair<QString, QString>> query{
        {"since", "2024-05-01T12:00:00+00:00"}, {"q", "dos palabras"}, {"vacio", ""}, {"solo", ""}};
    EXPECT_EQ(r.query, query);
    EXPECT_EQ(r.header("authorization"), "Bearer t");
    EXPECT_TRUE(r.hasHeader("HOST"));
    EXPECT_FALSE(r.hasHeader("Cookie"));
    EXPECT_EQ(r.body, body);
    // The text matches only because Json keeps the keys in the order they came; a type that sorts
    // them would put "a" before "z".
    EXPECT_EQ(r.json().dump(), body.toStdString());
}

TEST_F(FakeBackendTest, KeepAliveServesRequestsInOrderAndSplitBodies) {
    int llamadas = 0;
    backend.on("POST", "/eco", [&llamadas](const FakeRequest& r) {
        ++llamadas;
        return FakeResponse::text(200, r.body);
    });
    RawClient client(backend.port());

    // Two requests in one write, the first one delayed: answers keep the order.
    backend.on("GET", "/lenta", FakeResponse::text(200, "lenta").withDelay(50ms));
    // The second request is ready to answer while the first still waits its 50 ms. The bodies
    // below would come swapped if each answer were written as soon as it was ready.
    client.send(
        "GET /api/lenta HTTP/1.1\r\nHost: x\r\n\r\nPOST /api/eco HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nuno");
    auto primera = client.response();
    auto segunda = client.response();
    ASSERT_TRUE(primera && segunda);
    EXPECT_EQ(primera->body, "lenta");
    EXPECT_EQ(segunda->body, "uno");

    // A body that arrives in two writes.
    client.send("POST /api/eco HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nmitad");
    // Gives the server time to read the first half. The count is still 1, from the earlier "uno",
    // because the handler runs only once the 10 bytes promised are there: 5 of "mitad" and 5 of
    // "-otra".
    testing_support::procesarEventos(20);
    EXPECT_EQ(llamadas, 1);
    client.send("-otra");
    auto tercera = client.response();
    ASSERT_TRUE(tercera);
    EXPECT_EQ(tercera->body, "mitad-otra");
    EXPECT_EQ(tercera->header("Connection"), "keep-alive");
    EXPECT_FALSE(client.closed());
    EXPECT_EQ(backend.openConnections(), 1);
}

TEST_F(FakeBackendTest, HandlerCanScriptASequence) {
    int n = 0;
    // The counter lives in the test and the handler runs once per request: call 1 gives 500, later
    // ones 200.
    backend.on("GET", "/sync", [&n](const FakeRequest&) {
        return ++n == 1 ? FakeResponse::json(500, Json{{"message", "caído"}})
                        : FakeResponse::json(200, Json{{"ok", true}});
    });
    RawClient client(backend.port());
    client.get("/api/sync");
    auto r = client.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    client.get("/api/sync");
    r = client.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

// A part with state of its own, declared after what it serves, goes first: a request that comes in after it must
// not reach it.
class Contador : testing_support::ParteDelBackend<FakeBackend> {
public:
    // The route captures this, so it must stop being called once the object is gone; the base
    // class, given the server here, sees to that.
    explicit Contador(FakeBackend& servidor) : ParteDelBackend(servidor) {
        on("GET", "/cuenta", [this](const FakeRequest&) { return FakeResponse::json(200, Json{{"n", ++m_n}}); });
    }

private:
    int m_n = 0;
};

TEST_F(FakeBackendTest, APartsRoutesAnswerOnlyWhileItLives) {
    RawClient client(backend.port());
    {
        // The inner scope ends this part while the connection stays open, so the second request
        // reaches a backend whose route has lost its owner. It gets 503, not the 404 of a path
        // never registered.
        Contador contador(backend);
        client.get("/api/cuenta");
        const auto r = client.response();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, QByteArray(R"({"n":1})"));
    }
    client.get("/api/cuenta");
    const auto r = client.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 503);
}

TEST_F(FakeBackendTest, ConnectionCloseIsHonoured) {
    backend.on("GET", "/x", FakeResponse::text(200, "x"));
    RawClient client(backend.port());
    client.get("/api/x", "Connection: close\r\n");
    const auto r = client.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->header("Connection"), "close");
    EXPECT_TRUE(client.waitForClose());
}

// Each client lives in a block of its own, so a connection from one case does not linger into the
// next and the count of open ones in the last case is exact.
TEST_F(FakeBackendTest, FailureBehaviours) {
    backend.on("GET", "/drop", FakeResponse::drop());
    backend.on("GET", "/parcial", FakeResponse::closeBeforeStatus());
    backend.on("GET", "/cabeceras", FakeResponse::headersThenDrop(200));
    backend.on("GET", "/cuelga", FakeResponse::hang());

    {
        RawClient client(backend.port());
        client.get("/api/drop");
        EXPECT_TRUE(client.waitForClose());
        EXPECT_TRUE(client.received().isEmpty());
    }
    {
        RawClient client(backend.port());
        client.get("/api/parcial");
        EXPECT_TRUE(client.waitForClose());
        // Seven bytes, cut in the middle of the protocol version, so a client cannot even read a
        // status.
        EXPECT_EQ(client.received(), "HTTP/1.");
    }
    {
        RawClient client(backend.port());
        client.get("/api/cabeceras");
        EXPECT_TRUE(client.waitForClose());
        const QByteArray got = client.received();
        ASSERT_TRUE(got.startsWith("HTTP/1.1 200 OK\r\n")) << got.toStdString();
        const qsizetype end = got.indexOf("\r\n\r\n");
        ASSERT_GT(end, 0);
        // 16 is the length of "Content-Length: ", which leaves start at the first digit of the
        // number.
        const qsizetype start = got.indexOf("Content-Length: ") + 16;
        const qsizetype promised = got.mid(start, got.indexOf("\r\n", start) - start).toLongLong();
        // The left side is the count of body bytes that arrived. A head that promises 10 followed
        // by 4 gives 4 < 10, an answer cut short.
        EXPECT_LT(got.size() - end - 4, promised);
    }
    {
        RawClient client(backend.port());
        client.get("/api/cuelga");
        // The log already holds the three requests above, so this one is the fourth. It has to be
        // in the server's hands before the quiet 50 ms start, or the silence would prove nothing.
        ASSERT_TRUE(backend.waitForRequests(4));
        testing_support::procesarEventos(50);
        EXPECT_TRUE(client.received().isEmpty());
        EXPECT_FALSE(client.closed());
        EXPECT_EQ(backend.openConnections(), 1);
        backend.closeAllConnections();
        EXPECT_TRUE(client.waitForClose());
        EXPECT_EQ(backend.openConnections(), 0);
    }
    EXPECT_EQ(backend.requests().size(), 4);
}

// The body comes without a Content-Length, and the backend answers 411 (length required) instead
// of decoding the chunks.
TEST_F(FakeBackendTest, ChunkedUploadsAreRefused) {
    RawClient client(backend.port());
    client.send("POST /api/x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n");
    const auto r = client.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 411);
}

TEST(FakeBackendClosedPort, RefusesConnections) {
    RawClient client(FakeBackend::closedPort());
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(client.error(), QAbstractSocket::ConnectionRefusedError);
    EXPECT_TRUE(FakeBackend::closedBaseUrl().startsWith("http://127.0.0.1:"));
}

// Stopped, it refuses connections and drops the open ones; listening again on its port, its routes answer.
TEST_F(FakeBackendTest, StopsListeningAndListensAgainOnItsPort) {
    backend.on("GET", "/me", FakeResponse::json(200, Json{{"id", 1}}));
    const quint16 port = backend.port();
    // Connected before the stop, this client shows that open connections are dropped, while the
    // one made afterwards shows that new ones are refused.
    RawClient abierto(port);
    ASSERT_TRUE(abierto.connected());

    backend.stopListening();
    EXPECT_FALSE(backend.isListening());
    // The port number is kept while stopped, so an address handed out earlier works again after
    // resuming.
    EXPECT_EQ(backend.port(), port);
    EXPECT_TRUE(abierto.waitForClose());
    RawClient rechazado(port);
    EXPECT_EQ(rechazado.error(), QAbstractSocket::ConnectionRefusedError);

    ASSERT_TRUE(backend.resumeListening());
    EXPECT_EQ(backend.baseUrl(), QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    RawClient otraVez(port);
    otraVez.get("/api/me");
    const auto r = otraVez.response();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST(FakeBackendOnAPort, ListensOnThePortGiven) {
    const quint16 libre = FakeBackend::freePort();
    FakeBackend backend(libre);
    EXPECT_TRUE(backend.isListening());
    EXPECT_EQ(backend.port(), libre);
}

// The backend is held by pointer so that it can be destroyed while the client still lives. Waiting
// for the request first makes sure there is a hung connection to close.
TEST(FakeBackendLifetime, DestroyingItClosesHungConnections) {
    auto backend = std::make_unique<FakeBackend>();
    backend->on("GET", "/cuelga", FakeResponse::hang());
    RawClient client(backend->port());
    client.get("/api/cuelga");
    ASSERT_TRUE(backend->waitForRequests(1));
    backend.reset();
    EXPECT_TRUE(client.waitForClose());
}

}  // namespace
