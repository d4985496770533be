/*
 * Exercises an HTTP client against a fake backend that answers from scripted routes and records
 * what it receives. A test registers a route, starts a request as a coroutine task and waits for
 * it: esperar gives the answer of one that should succeed, while fallo turns the ApiError of one
 * that should fail into a value. The checks then look at that answer or error, or at the recorded
 * request, to see what went over the wire. Routes have to be registered before the event loop runs
 * the request, and the backend has to exist before a client is built on its base URL. Limits are
 * checked in real time with short timeouts, or on a fake clock that the test moves by hand.
 */
#include "core/network/api_client.h"
#include "core/network/api_endpoints.h"

#include "core/platform/fakes/fake_timers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

#ifdef __linux__
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using namespace std::chrono_literals;

namespace {

// Timeouts short enough for the timeout cases, and generous ones where a timeout would be a flake.
const ApiClientOptions kShortTimeouts{300ms, 300ms};
const ApiClientOptions kTestTimeouts{5s, 5s};

// The ApiError a request ends with, or none when it succeeds.
std::optional<ApiError> fallo(QCoro::Task<ApiResponse>&& tarea) {
    // The answer of a successful task is thrown away; only the fact that it did not fail matters
    // here. Just ApiError is caught, so another exception, such as RutaInvalida, leaves this
    // function and fails the calling test instead of passing for a request error.
    try {
        esperar(std::move(tarea));
    } catch (const ApiError& e) {
        return e;
    }
    return std::nullopt;
}

class ApiClientTest : public ::testing::Test {
protected:
    // Must stay declared before api: members are built in this order and api's initializer reads
    // backend.baseUrl(). Destruction runs the other way, so the client goes before the backend it
    // talks to.
    FakeBackend backend;
    ApiClient api{backend.baseUrl(), kTestTimeouts};
};

// ---- Success and failure with or without an answer ---------------------------------------------

struct OutcomeCase {
    // Shown through SCOPED_TRACE, so a failure inside the loop names its case.
    const char* name;
    FakeResponse response;
    // False goes together with status 0 in the table: a request without an answer has no status to
    // report, even if a status line did arrive.
    bool hasResponse;
    int status;
    ApiError::Reason reason;
};

TEST_F(ApiClientTest, OutcomesWithAndWithoutAnAnswer) {
    // A client of its own with 300 ms limits; with the fixture's 5 s, the hanging case would take
    // that long to fail.
    ApiClient corto(backend.baseUrl(), kShortTimeouts);
    // The limits between the outcomes are what matter here. A 200 that drops after its headers is
    // no answer at all, with status 0, while a whole 200 with broken JSON is an answer that is
    // Unreadable. The 302 is reported as an error with its own status, not followed to the other
    // host. The slow answer waits 900 ms against a receive timeout of 300 ms.
    const OutcomeCase cases[] = {
        {"hang past the receive timeout", FakeResponse::hang(), false, 0, ApiError::Reason::ReceiveTimeout},
        {"answer slower than the receive timeout", FakeResponse::json(200, Json::object()).withDelay(900ms), false, 0,
         ApiError::Reason::ReceiveTimeout},
        {"close before the status line", FakeResponse::closeBeforeStatus(), false, 0, ApiError::Reason::Dropped},
        {"drop without answering", FakeResponse::drop(), false, 0, ApiError::Reason::Dropped},
        {"headers of a 200 then drop", FakeResponse::headersThenDrop(200), false, 0, ApiError::Reason::Dropped},
        {"500 with an HTML body", FakeResponse::text(500, "<html><body>Error</body></html>", "text/html"), true, 500,
         ApiError::Reason::Answered},
        {"404 with JSON", FakeResponse::json(404, Json{{"message", "No encontrado"}}), true, 404,
         ApiError::Reason::Answered},
        {"401 asking for credentials",
         FakeResponse::json(401, Json{{"message", "Unauthenticated."}})
             .withHeader("WWW-Authenticate", "Basic realm=\"x\""),
         true, 401, ApiError::Reason::Answered},
        {"redirect to another host", FakeResponse::empty(302).withHeader("Location", "http://otro.invalid/api/ventas"),
         true, 302, ApiError::Reason::Answered},
        {"200 whose JSON does not parse", FakeResponse::text(200, "{\"data\": [1, 2", "application/json"), true, 200,
         ApiError::Reason::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one backend and one path, so the previous case's route is removed before
        // this one's is added.
        backend.clearRoutes();
        backend.clearRequests();
        backend.on("GET", "/ventas", c.response);

        const auto error = fallo(corto.get("/ventas"));
        // An ASSERT leaves the whole test, not just this turn of the loop; it is needed because
        // the lines below dereference the optional.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->hasResponse(), c.hasResponse);
        EXPECT_EQ(error->status(), c.status);
        EXPECT_EQ(error->reason(), c.reason);
        // The predicate is asked twice, with the error itself and with an exception_ptr holding
        // it, since it accepts both and they must agree.
        EXPECT_EQ(esSinRespuesta(*error), !c.hasResponse);
        EXPECT_EQ(esSinRespuesta(std::make_exception_ptr(*error)), !c.hasResponse);
        EXPECT_FALSE(error->message().isEmpty());
    }
}

// An answer that keeps sending a byte now and then never resets the deadline: the request ends without an
// answer, as a timeout does. Uploads and downloads (raw bytes) have the long deadline, so a slow but moving
// answer of theirs still arrives.
TEST_F(ApiClientTest, TheDeadlineBoundsTheWholeRequestWhateverThePace) {
    // The receive timeout of 300 ms is ten times the 30 ms between bytes, so it should not be what
    // ends these requests; the deadline is left to do it.
    ApiClientOptions opciones{5s, 300ms};
    opciones.deadline = 400ms;
    opciones.longDeadline = 20s;
    ApiClient cliente(backend.baseUrl(), opciones);
    // The body has 50 bytes, so at 30 ms a byte it takes about 1.5 s: well past the short deadline
    // of 400 ms and far below the long one of 20 s.
    const QByteArray cuerpo = R"({"data": ["una respuesta que llega de a un byte"]})";
    // The empty method lets this one route serve both the GET and the POST cases.
    backend.on("", "/lento", FakeResponse::trickle(200, cuerpo, 30ms));

    const struct {
        const char* name;
        // Kept as a function, not as a task, so that a request starts when its turn comes. Tasks
        // made together in the table would have their deadlines running while the earlier cases
        // were still being waited for.
        std::function<QCoro::Task<ApiResponse>()> pedido;
        // Whether the answer arrives whole. It is true for the two cases that move raw bytes, the
        // download and the multipart upload, which get the long deadline.
        bool llega;
    } casos[] = {
        {"a JSON read", [&] { return cliente.get("/lento"); }, false},
        {"a JSON write",
         [&] {
             return cliente.post("/lento", Json{{"monto", 1500}});
         },
         false},
        {"a download", [&] { return cliente.get("/lento", {}, ResponseFormat::Bytes); }, true},
        {"an upload", [&] { return cliente.post("/lento", MultipartForm{}.addField("a", "b")); }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const auto error = fallo(c.pedido());
        if (c.llega) {
            EXPECT_FALSE(error.has_value()) << error->message().toStdString();
            continue;
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->reason(), ApiError::Reason::DeadlinePassed);
        EXPECT_TRUE(esSinRespuesta(*error));
        EXPECT_FALSE(error->message().isEmpty());
    }
}

// The timeouts and the deadline run on the client's timer source: a request left unanswered ends when its limit
// runs out, not a moment before. A download is not cut by the short deadline; a write whose answer is asked as
// bytes only to be ignored (a replayed operation, the push) is no download and has the short one.
TEST(ApiClientTimers, AnUnansweredRequestEndsWhenItsLimitRunsOut) {
    // No fixture is used: the clients here need a timer source of their own, a new one for each
    // case.
    FakeBackend backend;
    backend.on("", "/colgado", FakeResponse::hang());
    const struct {
        const char* name;
        ApiClientOptions opciones;
        ApiRequest pedido;
        // Time on the fake clock at which the request has to end, counted from its start.
        std::chrono::milliseconds vence;
        ApiError::Reason reason;
    } casos[] = {
        {"the receive timeout", {8s, 15s, 45s, 600s}, {"GET", "/colgado"}, 15s, ApiError::Reason::ReceiveTimeout},
        {"the deadline", {8s, 1h, 45s, 600s}, {"GET", "/colgado"}, 45s, ApiError::Reason::DeadlinePassed},
        {"the long deadline of a download",
         {8s, 1h, 45s, 600s},
         {"GET", "/colgado", {}, {}, ResponseFormat::Bytes},
         600s,
         ApiError::Reason::DeadlinePassed},
        {"the deadline of a write asked as bytes",
         {8s, 1h, 45s, 600s},
         {"POST", "/colgado", {}, Json{{"id", "v-1"}}, ResponseFormat::Bytes},
         45s,
         ApiError::Reason::DeadlinePassed},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        // Declared before the client, which holds a pointer to it, so that it is destroyed after
        // the client.
        FakeTimerSource timers;
        ApiClientOptions opciones = c.opciones;
        opciones.timers = &timers;
        ApiClient cliente(backend.baseUrl(), opciones);
        // The backend keeps the requests of earlier cases, so the wait below looks for one more
        // than there were, not for a fixed count.
        const auto antes = backend.requests().size();
        auto tarea = cliente.send(c.pedido);
        // The request has to reach the backend before the clock moves; otherwise the time would be
        // advanced while the request was still being set up.
        ASSERT_TRUE(testing_support::esperarHasta([&] { return backend.requests().size() > antes; }));
        testing_support::procesarEventos();

        // One millisecond short of the limit and then that last one: for the 15 s case the clock
        // goes to 14999 ms, where the task must still be pending, and then to 15000 ms, where it
        // must end.
        timers.avanzar(c.vence - 1ms);
        testing_support::procesarEventos();
        EXPECT_FALSE(tarea.isReady());
        timers.avanzar(1ms);
        // The end of the task still needs turns of the real event loop, so it is waited for
        // instead of read right after the clock moves.
        const bool termino = testing_support::esperarHasta([&] { return tarea.isReady(); });
        EXPECT_TRUE(termino);
        if (!termino) timers.avanzar(1h);  // whatever limit it has, so that it ends
        const auto error = fallo(std::move(tarea));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->reason(), c.reason);
        EXPECT_FALSE(error->hasResponse());
    }
}

TEST_F(ApiClientTest, RefusedConnectionHasNoAnswer) {
    // Nothing listens at this URL, so the connection is refused at once. The reason must be
    // ConnectionFailed, distinct from the ConnectTimeout of a connection that hangs.
    ApiClient cerrado(FakeBackend::closedBaseUrl(), kShortTimeouts);
    const auto error = fallo(cerrado.get("/me"));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->hasResponse());
    EXPECT_EQ(error->status(), 0);
    EXPECT_EQ(error->reason(), ApiError::Reason::ConnectionFailed);
    EXPECT_TRUE(error->rawBody().isEmpty());
    EXPECT_TRUE(esSinRespuesta(*error));
}

#ifdef __linux__
// A listening socket whose accept queue is full: the kernel drops further connection attempts, so
// a client's connect hangs.
class FullListener {
public:
    FullListener() {
        // The address keeps port 0, which makes bind pick a free port; getsockname then reads
        // which one it was. If bind or listen fails, the constructor returns early and port()
        // stays 0, which is the only sign of the failure.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_fd, 0) != 0) return;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Fill the queue with connections that are never accepted.
        for (int i = 0; i < 3; ++i) {
            // Non-blocking, because once the queue is full a blocking connect would hang the test
            // itself. The result of connect is of no use here: a pending connection is the
            // expected one.
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr*>(&address), length);
            // Kept open until the destructor, so the queue stays full for as long as the listener
            // lives.
            m_fillers.push_back(client);
        }
        // The connects above return without waiting, so their handshakes go on while events are
        // processed here, before a test uses the port.
        testing_support::procesarEventos(50);
    }
    // Owns the listening socket and the fillers. After an early return from the constructor there
    // are no fillers, and just the listening socket is closed.
    ~FullListener() {
        for (int fd : m_fillers) ::close(fd);
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    // In host byte order, ready to be put in a URL; 0 means that the listener could not be set up.
    quint16 m_port = 0;
    std::vector<int> m_fillers;
};

TEST(ApiClientConnect, ConnectTimeoutHasNoAnswer) {
    FullListener listener;
    // The constructor reports failure through the port alone, and a URL with port 0 would make the
    // test fail for another reason.
    ASSERT_NE(listener.port(), 0);
    // Connect timeout of 300 ms against a receive timeout of 5 s: the reason tells which of the
    // two ended the request.
    ApiClient api(QStringLiteral("http://127.0.0.1:%1/api").arg(listener.port()), {300ms, 5s});
    const auto error = fallo(api.post("/ventas", Json{{"id", "v-1"}}));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->hasResponse());
    EXPECT_EQ(error->reason(), ApiError::Reason::ConnectTimeout);
}
#endif

TEST(EsSinRespuesta, OnlyAnApiErrorWithoutAnswer) {
    // A null pointer holds no exception and has to give false, not be rethrown. Other exception
    // types give false too, so a local error is not taken for a lost connection.
    EXPECT_FALSE(esSinRespuesta(std::exception_ptr()));
    EXPECT_FALSE(esSinRespuesta(std::make_exception_ptr(std::runtime_error("otro"))));
    EXPECT_FALSE(esSinRespuesta(std::make_exception_ptr(FormatoInvalido("x"))));
    EXPECT_FALSE(esSinRespuesta(std::runtime_error("otro")));
    // A cancelled request counts as one without an answer, while a 503 does not: the server did
    // reply, whatever the status says.
    EXPECT_TRUE(esSinRespuesta(ApiError::sinRespuesta(ApiError::Reason::Cancelled)));
    EXPECT_FALSE(esSinRespuesta(ApiError::conRespuesta(503, {}, {})));
}

TEST_F(ApiClientTest, ErrorAnswerKeepsStatusAndDecodedBody) {
    backend.on(
        "POST", "/clientes",
        FakeResponse::json(422, Json{{"message", "El nombre es obligatorio."}, {"errors", {{"nombre", {"x"}}}}}));
    backend.on("GET", "/caja", FakeResponse::text(500, "<h1>Server Error</h1>", "text/html; charset=UTF-8"));

    const auto json = fallo(api.post("/clientes", Json{{"nombre", ""}}));
    ASSERT_TRUE(json.has_value());
    ASSERT_NE(json->jsonBody(), nullptr);
    EXPECT_EQ(json->jsonBody()->at("errors").at("nombre").at(0), "x");
    EXPECT_EQ(headerValue(json->headers(), "content-type"), "application/json");
    // The message is the status sentence followed by the "message" member of the JSON body. When
    // the body gives no such text, the sentence ends after the number, as the test of deeply
    // nested answers expects.
    EXPECT_EQ(json->message(), QStringLiteral("El servidor respondió con el estado 422: El nombre es obligatorio."));

    const auto html = fallo(api.get("/caja"));
    ASSERT_TRUE(html.has_value());
    // A null pointer is how a body that is not JSON shows itself. The same content is then
    // available as decoded text in body() and as the received bytes in rawBody().
    EXPECT_EQ(html->jsonBody(), nullptr);
    EXPECT_EQ(std::get<QString>(html->body()), QStringLiteral("<h1>Server Error</h1>"));
    EXPECT_EQ(html->rawBody(), "<h1>Server Error</h1>");
}

TEST_F(ApiClientTest, SuccessfulAnswersAreDecodedOnlyWhenTheySayJson) {
    backend.on("GET", "/me", FakeResponse::json(200, Json{{"b", 1}, {"a", 1.0}}));
    backend.on("GET", "/ping", FakeResponse::text(200, "pong"));
    backend.on("POST", "/vacio", FakeResponse::empty(204));

    const ApiResponse me = esperar(api.get("/me"));
    ASSERT_TRUE(me.isJson());
    // Comparing the dump, not the values, catches what equality could let through: "b" must stay
    // before "a", and 1.0 must not turn into 1.
    EXPECT_EQ(me.json().dump(), R"({"b":1,"a":1.0})");

    const ApiResponse ping = esperar(api.get("/ping"));
    EXPECT_EQ(ping.status(), 200);
    EXPECT_FALSE(ping.isJson());
    EXPECT_EQ(ping.text(), QStringLiteral("pong"));
    // Asking a text answer for its JSON throws FormatoInvalido; it does not give an empty value,
    // so callers have to check isJson() when either kind can come.
    EXPECT_THROW(ping.json(), FormatoInvalido);

    const ApiResponse vacio = esperar(api.post("/vacio"));
    EXPECT_EQ(vacio.status(), 204);
    EXPECT_FALSE(vacio.isJson());
}

// A body of many of the client's slices (it takes an answer a slice per event-loop turn), success and error alike, and
// one that comes a byte at a time.
TEST_F(ApiClientTest, ALargeBodyArrivesWholeAndInOrder) {
    // Consecutive numbers with a separator make the content differ along its length, so a slice
    // lost, repeated or out of place changes the comparison. A body of one repeated byte would
    // only reveal a wrong length.
    QByteArray grande;
    for (int i = 0; grande.size() < 5 * 1024 * 1024 + 321; ++i) grande += QByteArray::number(i) + ',';
    backend.on("GET", "/grande", FakeResponse::bytes(200, grande, "application/octet-stream"));
    backend.on("GET", "/grande-error", FakeResponse::bytes(500, grande, "text/plain"));
    QByteArray pedazos;
    for (int i = 0; pedazos.size() < 3000; ++i) pedazos += QByteArray::number(i) + ';';
    // 3000 bytes or a little more, sent one by one without a pause, so the client has to put the
    // body together from many small reads.
    backend.on("GET", "/pedazos", FakeResponse::trickle(200, pedazos, 0ms, "application/octet-stream"));

    EXPECT_EQ(esperar(api.get("/pedazos", {}, ResponseFormat::Bytes)).bytes(), pedazos);
    EXPECT_EQ(esperar(api.get("/grande", {}, ResponseFormat::Bytes)).bytes(), grande);
    // The try is written out here so that an unexpected success is reported as a failure by
    // ADD_FAILURE.
    try {
        esperar(api.get("/grande-error"));
        ADD_FAILURE() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.rawBody(), grande);
    }
}

// An object member nested so deep that the ordered JSON type would copy it recursively when the next
// member arrives: it used to overflow the stack inside the parse.
QByteArray respuestaMuyAnidada() { return "{\"a\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + ",\"b\":1}"; }

// The document is well formed, with 100000 brackets opened and as many closed in about 200 KB, so
// its depth is the only reason to refuse it. The member "b" after the nested one is what would
// trigger the recursive copy.
TEST_F(ApiClientTest, AnswersNestedTooDeepAreUnreadable) {
    backend.on("GET", "/articulos", FakeResponse::text(200, respuestaMuyAnidada(), "application/json"));
    backend.on("POST", "/ventas", FakeResponse::text(422, respuestaMuyAnidada(), "application/json"));

    const auto exito = fallo(api.get("/articulos"));
    ASSERT_TRUE(exito.has_value());
    EXPECT_TRUE(exito->hasResponse());
    EXPECT_EQ(exito->status(), 200);
    EXPECT_EQ(exito->reason(), ApiError::Reason::Unreadable);
    // The raw bytes are kept even though the parse was refused, unlike an answer past the size
    // bound, which leaves rawBody() empty.
    EXPECT_EQ(exito->rawBody(), respuestaMuyAnidada());

    // An error answer keeps its body undecoded, as one that is not JSON at all.
    const auto rechazo = fallo(api.post("/ventas", Json::object()));
    ASSERT_TRUE(rechazo.has_value());
    EXPECT_EQ(rechazo->status(), 422);
    // The refusal stays Answered, not Unreadable: the status 422 already says what happened, and a
    // body that cannot be decoded must not hide it.
    EXPECT_EQ(rechazo->reason(), ApiError::Reason::Answered);
    EXPECT_EQ(rechazo->jsonBody(), nullptr);
    EXPECT_EQ(rechazo->message(), QStringLiteral("El servidor respondió con el estado 422."));
}

TEST_F(ApiClientTest, DestroyingTheClientCancelsWhatIsInFlight) {
    backend.on("GET", "/lento", FakeResponse::hang());
    // Held by pointer so that it can be destroyed in the middle of the test, while the task it
    // returned lives on.
    auto propio = std::make_unique<ApiClient>(backend.baseUrl(), ApiClientOptions{5s, 5s});
    auto tarea = propio->get("/lento");
    // Without this wait the client could be destroyed before the request went out, and the test
    // would not cover one in flight.
    ASSERT_TRUE(backend.waitForRequests(1));
    propio.reset();
    // The task outlives its client and must still finish, with Cancelled; if it were left pending,
    // this wait would not end.
    const auto error = fallo(std::move(tarea));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason(), ApiError::Reason::Cancelled);
    EXPECT_FALSE(error->hasResponse());
}

// ---- Headers ------------------------------------------------------------------------------------

TEST_F(ApiClientTest, TokenOnAndOffAcceptAlways) {
    // An empty method and the prefix "/" answer the GET, POST and DELETE below with one route.
    backend.onPrefix("", "/", FakeResponse::json(200, Json::object()));

    esperar(api.get("/uno"));
    EXPECT_FALSE(backend.lastRequest().hasHeader("Authorization"));
    EXPECT_EQ(backend.lastRequest().header("Accept"), "application/json");

    api.setToken(QStringLiteral("tok-123"));
    esperar(api.post("/dos", Json{{"a", 1}}));
    EXPECT_EQ(backend.lastRequest().header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(backend.lastRequest().header("Accept"), "application/json");

    api.setToken(std::nullopt);
    esperar(api.del("/tres"));
    EXPECT_FALSE(backend.lastRequest().hasHeader("Authorization"));
    EXPECT_EQ(backend.lastRequest().header("Accept"), "application/json");
    EXPECT_FALSE(api.hasToken());

    // A token that would write a header of its own is not installed.
    api.setToken(QStringLiteral("abc\r\nX-Admin: 1"));
    esperar(api.get("/cuatro"));
    EXPECT_FALSE(backend.lastRequest().hasHeader("Authorization"));
    EXPECT_FALSE(backend.lastRequest().hasHeader("X-Admin"));
}

TEST_F(ApiClientTest, RequestKeepsTheHeadersItStartedWith) {
    backend.onPrefix("GET", "/", FakeResponse::json(200, Json::object()));
    api.setToken(QStringLiteral("viejo"));
    auto enCurso = api.get("/primera");  // not sent yet: the event loop has not run
    api.setToken(QStringLiteral("nuevo"));
    auto siguiente = api.get("/segunda");
    esperar(std::move(enCurso));
    esperar(std::move(siguiente));
    // The token is read when the request is made, not when it is sent, so a change of session does
    // not touch a request already started. value(0) gives an empty request if none arrived, so the
    // comparison fails without an index out of range.
    EXPECT_EQ(backend.requestsTo("GET", "/primera").value(0).header("Authorization"), "Bearer viejo");
    EXPECT_EQ(backend.requestsTo("GET", "/segunda").value(0).header("Authorization"), "Bearer nuevo");
}

TEST_F(ApiClientTest, NoCookiesAreKeptOrSent) {
    // The cookie is set for Path=/, which covers "/dos" as well; a client that kept cookies would
    // have to send it in the second request.
    backend.on("GET", "/uno",
               FakeResponse::json(200, Json::object()).withHeader("Set-Cookie", "laravel_session=abc; Path=/"));
    backend.on("GET", "/dos", FakeResponse::json(200, Json::object()));
    esperar(api.get("/uno"));
    esperar(api.get("/dos"));
    EXPECT_FALSE(backend.lastRequest().hasHeader("Cookie"));
}

// ---- URLs ---------------------------------------------------------------------------------------

TEST_F(ApiClientTest, PathsAreJoinedToTheBaseAsText) {
    backend.onPrefix("GET", "/", FakeResponse::json(200, Json::object()));
    // The same base with a slash at its end must not give "/api//ventas". A path without a leading
    // slash, such as "me" below, gets one when joined.
    ApiClient conBarra(backend.baseUrl() + "/", kTestTimeouts);

    esperar(api.get("/ventas"));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/ventas");
    esperar(conBarra.get("/ventas/7/anular"));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/ventas/7/anular");
    esperar(api.get("me"));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/me");

    EXPECT_EQ(api.baseUrl(), backend.baseUrl());
    // baseUrl() gives back the normalized form, so both clients report the same base, without the
    // final slash.
    EXPECT_EQ(conBarra.baseUrl(), backend.baseUrl());
}

TEST_F(ApiClientTest, QueryValuesAreEncodedSoPlusSurvives) {
    backend.on("GET", "/sync/pull", FakeResponse::json(200, Json::object()));
    const QueryParams query{{"since", "2024-05-01T12:00:00+00:00"},
                            {"q", QStringLiteral("pipeta & collar=sí")},
                            {"filtro[estado]", "activo"},
                            {"page", "1"}};
    esperar(api.get("/sync/pull", query));

    const FakeRequest& r = backend.lastRequest();
    // A bare "+" in a query is commonly read as a space, which would turn the offset "+00:00" into
    // " 00:00"; it has to travel as %2B. The raw target is checked because a decoded value alone
    // would not show how it was written.
    EXPECT_TRUE(r.rawTarget.contains("since=2024-05-01T12%3A00%3A00%2B00%3A00")) << r.rawTarget.toStdString();
    // The decoded parameters must match in content after the "&" and "=" inside a value and the
    // brackets inside a key have been encoded.
    EXPECT_EQ(r.query, query);
}

// One path as the client is given it, as it is written on the wire and as the backend decodes it.
// The last two differ when a segment carries characters that had to be escaped.
struct WirePathCase {
    QString path;
    QByteArray rawPath;  // after "/api"
    QString decoded;
};

TEST_F(ApiClientTest, EndpointPathsOnTheWire) {
    backend.onMatch([](const FakeRequest&) { return true; },
                    [](const FakeRequest&) { return FakeResponse::json(200, Json::object()); });
    // The path helpers treat a slash differently. mercadoPagoModoIntegrado and
    // articuloBuscarCodigo escape it, so "a/b" stays one segment as a%2Fb, while venta leaves it
    // as a separator. In the scanned code the "%" is escaped too, or "%e" would be read as the
    // start of an escape; the client must then send these paths without encoding them a second
    // time.
    const WirePathCase cases[] = {
        {ApiEndpoints::mercadoPagoModoIntegrado("a/b"), "/tenant/mercadopago/devices/a%2Fb/modo-integrado",
         "/tenant/mercadopago/devices/a/b/modo-integrado"},
        {ApiEndpoints::venta("a/b"), "/ventas/a/b", "/ventas/a/b"},
        {ApiEndpoints::articuloBuscarCodigo("a/b?c#d%e"), "/articulos/buscar-codigo/a%2Fb%3Fc%23d%25e",
         "/articulos/buscar-codigo/a/b?c#d%e"},
        {ApiEndpoints::articuloBuscarCodigo("779123"), "/articulos/buscar-codigo/779123",
         "/articulos/buscar-codigo/779123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        esperar(api.get(c.path));
        const FakeRequest& r = backend.lastRequest();
        EXPECT_EQ(r.rawPath, c.rawPath);
        EXPECT_EQ(r.path, c.decoded);
        // The "?" inside the code went out as %3F, so it did not start a query.
        EXPECT_TRUE(r.query.isEmpty());
    }
}

// The network layer would resolve a dot segment, even an encoded one, and call another URL.
TEST_F(ApiClientTest, DotSegmentsAreNeverSent) {
    backend.onMatch([](const FakeRequest&) { return true; },
                    [](const FakeRequest&) { return FakeResponse::json(200, Json::object()); });
    for (const QString& path : {ApiEndpoints::articuloBuscarCodigo(".."), ApiEndpoints::articuloBuscarCodigo("."),
                                ApiEndpoints::venta(".."), QStringLiteral("/ventas/./anular")}) {
        SCOPED_TRACE(path.toStdString());
        // RutaInvalida is not an ApiError: the path is refused before there is a request, so there
        // is no reason or status to report.
        EXPECT_THROW(esperar(api.get(path)), RutaInvalida);
        EXPECT_THROW(esperar(api.post(path, Json::object())), RutaInvalida);
    }
    // Gives a request sent by mistake time to arrive; checking right away would find the list
    // empty either way.
    testing_support::procesarEventos(20);
    EXPECT_TRUE(backend.requests().isEmpty());

    // Three dots are an ordinary segment. This shows that the refusal is for "." and ".." exactly,
    // not for segments made of dots.
    esperar(api.get(ApiEndpoints::articuloBuscarCodigo("...")));
    EXPECT_EQ(backend.lastRequest().path, "/articulos/buscar-codigo/...");
}

// ---- Bodies -------------------------------------------------------------------------------------

TEST_F(ApiClientTest, JsonBodiesOnPostPutAndDelete) {
    backend.onPrefix("", "/", FakeResponse::json(200, Json::object()));
    const Json body{{"z", 1}, {"a", "ñandú"}, {"importe", 1.5}};

    esperar(api.post("/ventas", body));
    EXPECT_EQ(backend.lastRequest().method, "POST");
    EXPECT_EQ(backend.lastRequest().header("Content-Type"), "application/json");
    // Dumps are compared so that the order of the keys counts: "z" was given first and must be
    // sent first.
    EXPECT_EQ(backend.lastRequest().json().dump(), body.dump());

    esperar(api.put("/clientes/3", body));
    EXPECT_EQ(backend.lastRequest().method, "PUT");
    EXPECT_EQ(backend.lastRequest().json(), body);

    // The second argument is the body and the third the query. A DELETE carries both here, each in
    // its own place.
    esperar(api.del("/presupuestos/9", Json{{"motivo", "duplicado"}}, {{"forzar", "1"}}));
    const FakeRequest& borrar = backend.lastRequest();
    EXPECT_EQ(borrar.method, "DELETE");
    EXPECT_EQ(borrar.path, "/presupuestos/9");
    EXPECT_EQ(borrar.queryValue("forzar"), QStringLiteral("1"));
    EXPECT_EQ(borrar.header("Content-Type"), "application/json");
    EXPECT_EQ(borrar.json(), (Json{{"motivo", "duplicado"}}));

    // An empty body with a query: the parameters must stay in the URL and not move into the body
    // as a form.
    esperar(api.post("/ventas/10/anular", {}, {{"motivo", "error de carga"}}));
    EXPECT_EQ(backend.lastRequest().method, "POST");
    EXPECT_EQ(backend.lastRequest().queryValue("motivo"), QStringLiteral("error de carga"));
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());

    esperar(api.del("/presupuestos/10"));
    EXPECT_EQ(backend.lastRequest().method, "DELETE");
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());
}

// The form goes out part by part in the order the parts were added, byte for byte as the backend reads it: a file
// part carries the file's name and a media type only when one was given.
TEST_F(ApiClientTest, AMultipartFormIsWrittenPartByPartInTheOrderGiven) {
    backend.on("POST", "/veterinaria/mascotas/4/adjuntos", FakeResponse::json(201, Json{{"data", {{"id", 1}}}}));
    // The length is given because a constructor from a C string would stop at the NUL: 10 bytes up
    // to \x01 plus 7 of "binario" make 17. The literal is split after \x01 because "b" is a
    // hexadecimal digit and would otherwise be taken into the escape.
    const QByteArray png(
        "\x89PNG\r\n\x1a\n\0\x01"
        "binario",
        17);  // a NUL inside, counted by hand
    const struct {
        const char* name;
        MultipartForm form;
        QByteArray partes;  // the body with "<B>" for the boundary
    } casos[] = {
        {"a file without a media type, then two fields",
         MultipartForm{}
             .addFile("archivo", QStringLiteral("placa.png"), {}, png)
             .addField("consulta_id", "co-1")
             .addField("descripcion", QStringLiteral("Radiografía")),
         "--<B>\r\nContent-Disposition: form-data; name=\"archivo\"; filename=\"placa.png\"\r\n\r\n" + png +
             "\r\n--<B>\r\nContent-Disposition: form-data; name=\"consulta_id\"\r\n\r\nco-1\r\n"
             "--<B>\r\nContent-Disposition: form-data; name=\"descripcion\"\r\n\r\n" +
             QStringLiteral("Radiografía").toUtf8() + "\r\n--<B>--\r\n"},
        {"a field, then a file with its media type",
         MultipartForm{}.addField("nota", "uno").addFile("logo", QStringLiteral("logo.png"), "image/png", png),
         "--<B>\r\nContent-Disposition: form-data; name=\"nota\"\r\n\r\nuno\r\n"
         "--<B>\r\nContent-Disposition: form-data; name=\"logo\"; filename=\"logo.png\"\r\nContent-Type: "
         "image/png\r\n\r\n" +
             png + "\r\n--<B>--\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const ApiResponse r = esperar(api.post("/veterinaria/mascotas/4/adjuntos", c.form));
        EXPECT_EQ(r.status(), 201);

        const FakeRequest& req = backend.lastRequest();
        const QByteArray contentType = req.header("Content-Type");
        ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=")) << contentType.toStdString();
        // The boundary is the client's choice, so it is read from the header; 9 is the length of
        // "boundary=". This takes the boundary to be the last parameter and written without
        // quotes.
        const QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
        // replace() changes the array in place and the case is const, so it works on a copy. The
        // whole body is compared, so a missing line break or an extra part header also fails.
        EXPECT_EQ(req.body, QByteArray(c.partes).replace("<B>", boundary));
    }
}

TEST_F(ApiClientTest, RawBytesBodyAndRawBytesAnswer) {
    const QByteArray csv("codigo;nombre\n779;Alimento \xC3\xB1\n");
    backend.on("", "/articulos/importar", FakeResponse::json(200, Json{{"importados", 1}}));
    backend.on("GET", "/articulos/exportar", FakeResponse::bytes(200, csv, "text/csv; charset=utf-8"));
    backend.on("GET", "/articulos/exportar-mal", FakeResponse::bytes(200, "{no es json", "application/json"));

    esperar(api.post("/articulos/importar", RawBody{csv, "text/csv"}));
    EXPECT_EQ(backend.lastRequest().body, csv);
    EXPECT_EQ(backend.lastRequest().header("Content-Type"), "text/csv");

    const ApiResponse exportado = esperar(api.get("/articulos/exportar", {{"formato", "csv"}}, ResponseFormat::Bytes));
    EXPECT_EQ(exportado.bytes(), csv);
    EXPECT_FALSE(exportado.isJson());

    QByteArray grande(3 * 1024 * 1024, '\0');
    // The values repeat every 251 bytes, a length that does not divide the usual power-of-two
    // block sizes, so a block lost or moved shows up. They include zero bytes, which would cut a
    // body handled as a C string.
    for (qsizetype i = 0; i < grande.size(); ++i) grande[i] = char(i * 7 % 251);
    esperar(api.put("/articulos/importar", RawBody{grande, "application/octet-stream"}));
    EXPECT_EQ(backend.lastRequest().body, grande);

    // Asked for bytes, an answer is never parsed, so it cannot be "unreadable".
    const ApiResponse crudo = esperar(api.get("/articulos/exportar-mal", {}, ResponseFormat::Bytes));
    EXPECT_EQ(crudo.bytes(), "{no es json");
}

// Qt resends by itself a request whose connection closed before a status line; a write must not be.
TEST_F(ApiClientTest, WritesAreNeverResent) {
    struct Case {
        const char* name;
        QByteArray method;
        // An empty body is a case of its own, because a write must not be repeated whether or not
        // it carries data.
        ApiBody body;
    };
    const Case cases[] = {
        {"POST with JSON", "POST", Json{{"id", "v-1"}}},
        {"POST without body", "POST", {}},
        {"PUT with raw bytes", "PUT", RawBody{"x", "text/plain"}},
        {"DELETE with JSON", "DELETE", Json{{"motivo", "x"}}},
        {"DELETE without body", "DELETE", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the record so that the count at the end of the loop is this case's alone.
        backend.clearRequests();
        backend.on(c.method, "/ventas", FakeResponse::closeBeforeStatus());
        // send() is used directly because the method comes from the table.
        const auto error = fallo(api.send({c.method, "/ventas", {}, c.body, ResponseFormat::Decoded}));
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->hasResponse());
        EXPECT_EQ(error->reason(), ApiError::Reason::Dropped) << error->detail().toStdString();
        // The check that matters: a second request here would be a sale recorded twice, even
        // though the caller sees the same Dropped error.
        EXPECT_EQ(backend.requests().size(), 1);
    }
}

}  // namespace

namespace {

// The coroutine that holds the last reference drops the client inside the continuation of its own request.
QCoro::Task<int> pedirYSoltar(std::shared_ptr<ApiClient> cliente) {
    const QString ruta = QStringLiteral("/x");
    // The client came in by value, so the coroutine itself keeps it alive while it waits for the
    // answer.
    const ApiResponse respuesta = co_await cliente->get(ruta);
    // As the last reference, this destroys the client while the code that resumed this coroutine
    // may still be on the stack. The client must not touch its own members after resuming its
    // caller.
    cliente.reset();
    // The answer is a value held by the coroutine, so it can still be read once the client is
    // gone.
    co_return respuesta.status();
}

TEST(ApiClientLifetime, ElUltimoDuenoPuedeSoltarloEnLaContinuacionDeSuPedido) {
    FakeBackend backend;
    backend.on("GET", QStringLiteral("/x"), FakeResponse::json(200, Json{{"a", 1}}));
    auto cliente = std::make_shared<ApiClient>(backend.baseUrl());
    // The move leaves the test without a reference; with one left here, the reset inside the
    // coroutine would destroy nothing.
    EXPECT_EQ(esperar(pedirYSoltar(std::move(cliente))), 200);
    // Runs what was left in the event queue, so that late work which still reached for the
    // destroyed client would show itself inside this test.
    testing_support::procesarEventos(20);
}

}  // namespace

namespace {

// ---- Answers read off the UI thread, and their bound ---------------------------------------------

QCoro::Task<void> guardar(QCoro::Task<ApiResponse> tarea, std::optional<ApiResponse>& destino,
                          std::optional<ApiError>& error) {
    try {
        // Stores the outcome where the test can look at it without waiting for the task. Both
        // targets are references, so they have to outlive the coroutine.
        destino = co_await std::move(tarea);
    } catch (const ApiError& e) {
        error = e;
    }
}

TEST_F(ApiClientTest, TheJsonOfAnAnswerOrOfARefusalIsReadOnTheReadersWorker) {
    backend.on("GET", "/articulos", FakeResponse::json(200, Json{{"data", Json::array({1, 2, 3})}}));
    backend.on("GET", "/rechazo", FakeResponse::json(422, Json{{"message", "Sin stock"}}));
    for (const char* ruta : {"/articulos", "/rechazo"}) {
        SCOPED_TRACE(ruta);
        // The worker held busy: the answer arrives whole, but its JSON waits for the worker.
        QSemaphore libre;
        // The job blocks the worker until the semaphore is released and holds a reference to it,
        // so it has to finish before the semaphore goes out of scope.
        auto ocupado = enElLectorDeRespuestas([&libre] { libre.acquire(); });
        std::optional<ApiResponse> respuesta;
        std::optional<ApiError> error;
        auto tarea = guardar(api.get(QString::fromLatin1(ruta)), respuesta, error);
        // No request in progress means that the network part is over; from here on just the JSON
        // is pending.
        EXPECT_TRUE(testing_support::esperarHasta([] { return ApiClient::enCurso() == 0; }));
        // All that is ready here runs; the worker stays held (procesarEventos would wait for it).
        for (int pasada = 0;
             pasada < 1000 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); ++pasada) {
        }
        // Taken before the worker is released, since afterwards the answer may arrive at any
        // moment. It is checked further down, once both tasks have ended, so a failure leaves
        // nothing blocked.
        const bool leidaSinElTrabajador = respuesta.has_value() || error.has_value();
        // Has to come before the two waits: both tasks depend on the worker, which is stopped on
        // this semaphore.
        libre.release();
        esperar(std::move(ocupado));
        esperar(std::move(tarea));
        EXPECT_FALSE(leidaSinElTrabajador) << "the JSON was parsed on the UI thread";
        if (respuesta) {
            ASSERT_TRUE(respuesta->isJson());
            EXPECT_EQ(respuesta->json(), (Json{{"data", Json::array({1, 2, 3})}}));
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->message(), QStringLiteral("El servidor respondió con el estado 422: Sin stock"));
        }
    }
    EXPECT_NE(hiloLectorDeRespuestas(), QThread::currentThread());
}

// A deflated body of `claro`, as a server sends it with "Content-Encoding: deflate".
QByteArray desinflado(const QByteArray& claro) { return qCompress(claro, 9).mid(4); }

// The bound applies to the body as it is read, after inflating it. For that case, desinflado drops
// the four size bytes that qCompress puts before the zlib stream, which leaves what the deflate
// encoding expects.
TEST_F(ApiClientTest, AJsonAnswerPastTheBoundIsUnreadableAndNotReadToItsEnd) {
    ApiClientOptions opciones = kTestTimeouts;
    // Sending the slow body takes about 30 s, so a client that went on reading would end with
    // DeadlinePassed at 3 s. The Unreadable expected below shows that it stopped earlier because
    // of the size.
    opciones.deadline = 3s;
    opciones.maxJsonAnswer = 1000;
    ApiClient acotado(backend.baseUrl(), opciones);
    // The 3000 ones become 1500 pairs "1,", which with "[" and "1]" make 3003 bytes of valid JSON,
    // so the size is the only reason to refuse it.
    const QByteArray grande = "[" + QByteArray(3000, '1').replace(QByteArray("11"), QByteArray("1,")) + "1]";
    // One bracket, 997 spaces and "1]" add up to exactly 1000 bytes, the largest size still
    // accepted.
    const QByteArray enElTope = "[" + QByteArray(997, ' ') + "1]";
    ASSERT_EQ(enElTope.size(), 1000);
    // Announced past the bound and sent a byte each 10 ms: read to its end it would outlast the deadline.
    backend.on("GET", "/lento", FakeResponse::trickle(200, grande, 10ms));
    // Small as sent, past the bound once inflated: the bound counts what is read, not what is announced.
    backend.on("GET", "/inflado",
               FakeResponse::bytes(200, desinflado(QByteArray(5000, ' ') + "[]"), "application/json")
                   .withHeader("Content-Encoding", "deflate"));
    // Past the bound, an error status does not keep the reason Answered: it is Unreadable too,
    // though it still counts as an answer.
    backend.on("GET", "/error", FakeResponse::text(500, grande, "application/json"));
    for (const char* ruta : {"/lento", "/inflado", "/error"}) {
        SCOPED_TRACE(ruta);
        const auto error = fallo(acotado.get(QString::fromLatin1(ruta)));
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->hasResponse()) << "an answer too large is never \"no answer\"";
        EXPECT_EQ(error->reason(), ApiError::Reason::Unreadable);
        // What had been read before the bound is dropped, not handed over as if it were the whole
        // body.
        EXPECT_TRUE(error->rawBody().isEmpty());
    }

    // At the bound it is read and parsed; as raw bytes the bound does not apply.
    backend.on("GET", "/justo", FakeResponse::text(200, enElTope, "application/json"));
    backend.on("GET", "/crudo", FakeResponse::text(200, grande, "application/json"));
    EXPECT_EQ(esperar(acotado.get("/justo")).json(), Json::array({1}));
    EXPECT_EQ(esperar(acotado.get("/crudo", {}, ResponseFormat::Bytes)).bytes(), grande);
}

}  // namespace
