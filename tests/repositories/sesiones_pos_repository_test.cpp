// The phone-pairing sessions against the fake backend, through the shared provider: what is sent, what is
// read back, and that every failure reaches the caller.
#include "repositories/sesiones_pos_repository.h"

#include "core/network/api_error.h"
#include "providers/sesiones_pos_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;

namespace {

// Builds the repository through its provider instead of by hand, replacing just the API client
// underneath it, so the provider's own wiring is exercised too.
class SesionesPosRepositoryTest : public ::testing::Test {
protected:
    SesionesPosRepository& repo() { return c.read(sesionesPosRepositoryProvider); }

    // Must stay above the container, whose override copies the backend's URL while it is being
    // constructed.
    FakeBackend backend;
    ProviderContainer c{
        ProviderContainerOptions{.retries = false},
        {apiClientProvider.overrideWith([url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); })}};
};

TEST_F(SesionesPosRepositoryTest, CreatesASessionWithoutABody) {
    backend.on("POST", "/sesiones-pos", FakeResponse::json(201, Json{{"id", "s-1"}, {"pairing_token", "ABC123"}}));
    EXPECT_EQ(esperar(repo().crear()), (SesionPosModel{"s-1", "ABC123"}));
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());
}

TEST_F(SesionesPosRepositoryTest, PairsWithTheTokenAndGivesTheSessionId) {
    // The answer also carries "estado", but parear hands back the id alone.
    backend.on("POST", "/sesiones-pos/parear", FakeResponse::json(200, Json{{"id", "s-7"}, {"estado", "pareada"}}));
    EXPECT_EQ(esperar(repo().parear("ABC123")), "s-7");
    EXPECT_EQ(backend.lastRequest().json(), (Json{{"pairing_token", "ABC123"}}));
}

TEST_F(SesionesPosRepositoryTest, MalformedAnswersAndErrorStatusesReachTheCaller) {
    // The pairing token is missing here. Registering the same route again below replaces this
    // answer, which lets one test walk through several failures.
    backend.on("POST", "/sesiones-pos", FakeResponse::json(201, Json{{"id", "s-1"}}));
    EXPECT_THROW(esperar(repo().crear()), FormatoInvalido);
    // A numeric id is refused, not turned into text.
    backend.on("POST", "/sesiones-pos", FakeResponse::json(201, Json{{"id", 1}, {"pairing_token", "x"}}));
    EXPECT_THROW(esperar(repo().crear()), FormatoInvalido);
    backend.on("POST", "/sesiones-pos/parear", FakeResponse::json(200, Json::array()));
    EXPECT_THROW(esperar(repo().parear("x")), FormatoInvalido);

    backend.on("POST", "/sesiones-pos/parear", FakeResponse::json(422, Json{{"message", "El código venció"}}));
    try {
        esperar(repo().parear("viejo"));
        // Reached when no exception came; it ends the test there. The try block, unlike
        // EXPECT_THROW, lets the status be checked.
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 422);
    }
    // A dropped connection still surfaces as ApiError, but with no response attached, which is how
    // callers tell it from the 422 above.
    backend.on("POST", "/sesiones-pos", FakeResponse::drop());
    try {
        esperar(repo().crear());
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_FALSE(e.hasResponse());
    }
}

}  // namespace
