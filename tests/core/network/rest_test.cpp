/*
 * Runs rest::sinCuerpo and rest::leido over an ApiClient that talks to a FakeBackend, and checks
 * which answers count as success. Each test registers its routes first and then drives the task to
 * its end with esperar, so a failure arrives as an exception in the test's own thread. sinCuerpo
 * looks no further than the outcome of the request, while leido has to parse the body and hand it
 * to a reader.
 */
#include "core/network/rest.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <QThread>

#include <optional>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using namespace std::chrono_literals;

namespace {

// Gives back the ApiError the task threw, or nullopt if it finished. An exception of another type
// is not caught here and fails the calling test.
std::optional<ApiError> fallo(QCoro::Task<void>&& tarea) {
    try {
        esperar(std::move(tarea));
    } catch (const ApiError& e) {
        return e;
    }
    return std::nullopt;
}

class RestTest : public ::testing::Test {
protected:
    // Has to stay above api, whose initializer calls backend.baseUrl(): members are built in this
    // order and destroyed in reverse.
    FakeBackend backend;
    ApiClient api{backend.baseUrl(), ApiClientOptions{5s, 5s}};
};

// A write that does not read its answer was applied on any 2xx: a body that says JSON and does not parse
// must not make the person retry it.
TEST_F(RestTest, SinCuerpoSucceedsOnAny2xxWhateverItsBody) {
    // The 5000 opening and 5000 closing brackets are well-formed JSON, so that case is about depth
    // alone.
    const struct {
        const char* name;
        FakeResponse response;
    } casos[] = {
        {"200 with malformed JSON", FakeResponse::text(200, "{\"ok\": tr", "application/json")},
        {"201 nested too deep",
         FakeResponse::text(201, QByteArray(5000, '[') + QByteArray(5000, ']'), "application/json")},
        {"204 without a body", FakeResponse::empty(204)},
        {"200 with HTML", FakeResponse::text(200, "<html></html>", "text/html")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the previous answer is removed before the next is
        // registered.
        backend.clearRoutes();
        backend.on("POST", "/dispositivos/7/desactivar", c.response);
        EXPECT_FALSE(fallo(rest::sinCuerpo(api.post("/dispositivos/7/desactivar"))).has_value());
    }
}

TEST_F(RestTest, SinCuerpoStillFailsOnARefusalOrNoAnswer) {
    backend.on("POST", "/rechazo", FakeResponse::json(422, Json{{"message", "No"}}));
    backend.on("POST", "/corte", FakeResponse::drop());

    const auto rechazo = fallo(rest::sinCuerpo(api.post("/rechazo")));
    ASSERT_TRUE(rechazo.has_value());
    EXPECT_EQ(rechazo->status(), 422);

    const auto corte = fallo(rest::sinCuerpo(api.post("/corte")));
    ASSERT_TRUE(corte.has_value());
    EXPECT_TRUE(esSinRespuesta(*corte));
}

// A call that reads its answer still refuses one it cannot read.
TEST_F(RestTest, LeidoRefusesAMalformed2xx) {
    backend.on("GET", "/me", FakeResponse::text(200, "{\"id\": ", "application/json"));
    try {
        esperar(rest::leido(api.get("/me"), [](const Json& j) { return j.dump(); }));
        FAIL() << "a malformed answer was read";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.reason(), ApiError::Reason::Unreadable);
    }
}

// The records are read on the worker that reads answers, and what its reader throws reaches the caller as before.
TEST_F(RestTest, LeidoReadsOnTheReadersWorkerAndPassesItsFailuresOn) {
    backend.on("GET", "/articulos", FakeResponse::text(200, "[1,2]", "application/json"));
    // Written by the reader on its worker and looked at here only after esperar has returned.
    QThread* hilo = nullptr;
    const auto leidos = esperar(rest::leido(api.get("/articulos"), [&hilo](const Json& j) {
        hilo = QThread::currentThread();
        return j.size();
    }));
    EXPECT_EQ(leidos, 2u);
    EXPECT_EQ(hilo, hiloLectorDeRespuestas());
    EXPECT_NE(hilo, QThread::currentThread());

    QByteArray visto;
    // The answer [1,2] parses, but it is a list where the reader asks for an object, so the reader
    // itself throws and FormatoInvalido comes out, not ApiError.
    EXPECT_THROW(esperar(rest::leido(
                     api.get("/articulos"),
                     [](const Json& j) { return leer::lista(leer::objeto(j), "data", [](const Json&) { return 0; }); },
                     [&visto](const std::exception&, const QByteArray& crudo) { visto = crudo; })),
                 FormatoInvalido);
    EXPECT_EQ(visto, QByteArray("[1,2]"));
}

}  // namespace
