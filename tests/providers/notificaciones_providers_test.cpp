// The notices, the low-stock list and the update check over a container with the fake backend.
#include "providers/actualizacion_providers.h"
#include "providers/notificaciones_providers.h"

#include "core/platform/fakes/fake_timers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

namespace {

// Drives the notices, low-stock and update-check providers through containers in which the API
// client is replaced by one aimed at the fake backend. Each test sets the backend's answer, builds
// its own container from the shared overrides, and waits on a future before looking at the state
// it left. The backend belongs to the fixture and outlives those containers, so a route can be
// given a new answer between loads.
const char* const kFaltantes =
    R"({"sin_stock": 1, "data": [{"id": "a1", "descripcion": "Collar", "stock_actual": 0, "stock_minimo": 2, "faltan": 2}]})";

class NotificacionesProvidersTest : public ::testing::Test {
protected:
    // The address is copied into the lambda, so building the client later does not reach back into
    // the fixture. The token lets a test tell the requests that carry it from those that do not.
    std::vector<Override> sobre() {
        const QString url = backend.baseUrl();
        return {apiClientProvider.overrideWith([url](Ref&) {
            auto client = std::make_unique<ApiClient>(url);
            client->setToken(QStringLiteral("token-de-sesion"));
            return client;
        })};
    }

    FakeBackend backend;
    // Stands in for real timers, so a scheduled retry would be counted as pending instead of
    // having to be waited for.
    FakeTimerSource timers;
};

// A failure is never the empty model: a page would take it for "nothing to report".
TEST_F(NotificacionesProvidersTest, AnyFailureOfTheNoticesStaysAnErrorAndIsNotRetried) {
    // A server error, a dropped connection, and a 200 whose body has a total but no list.
    const FakeResponse fallos[] = {FakeResponse::json(500, Json{{"message", "caído"}}), FakeResponse::drop(),
                                   FakeResponse::json(200, Json{{"total", 3}})};
    for (const FakeResponse& fallo : fallos) {
        backend.on("GET", "/notificaciones", fallo);
        // Retries are not switched off here, unlike in the other containers; otherwise the zero
        // count below would prove nothing.
        ProviderContainer c({.timers = &timers}, sobre());
        EXPECT_ANY_THROW(esperar(c.read(notificacionesProvider.future())));
        EXPECT_TRUE(c.read(notificacionesProvider).hasError());
        EXPECT_EQ(timers.pendientes(), 0u);  // no retry scheduled
    }

    backend.on(
        "GET", "/notificaciones",
        FakeResponse::json(200, Json::parse(R"({"total": 2, "data": [{"tipo": "stock", "titulo": "Stock bajo"}]})")));
    ProviderContainer c({.retries = false}, sobre());
    const NotificacionesModel m = esperar(c.read(notificacionesProvider.future()));
    // The total is 2 while the list has one entry, so it must come from the answer and not from
    // counting.
    EXPECT_EQ(m.total, 2);
    ASSERT_EQ(m.data.size(), 1);
    EXPECT_EQ(backend.lastRequest().header("Authorization"), "Bearer token-de-sesion");
}

TEST_F(NotificacionesProvidersTest, TheLowStockListKeepsItsErrorAndIsLoadedAgainOnceUnwatched) {
    backend.on("GET", "/articulos/stock-bajo", FakeResponse::json(500, Json{{"message", "caído"}}));
    ProviderContainer c({.retries = false}, sobre());
    {
        // The subscription keeps the provider watched until the block ends, which is why the error
        // can still be read after the future has thrown.
        auto sub = c.listen(faltantesProvider, [](const auto&) {});
        EXPECT_THROW(esperar(c.read(faltantesProvider.future())), ApiError);
        EXPECT_TRUE(c.read(faltantesProvider).hasError());
    }
    // Nothing watches it now: once disposed, the next screen loads it again.
    procesarEventos(10);
    // Had the failed entry survived, the wait below would throw again instead of giving this list.
    backend.on("GET", "/articulos/stock-bajo", FakeResponse::json(200, Json::parse(kFaltantes)));
    auto sub = c.listen(faltantesProvider, [](const auto&) {});
    const FaltantesModel m = esperar(c.read(faltantesProvider.future()));
    EXPECT_EQ(m.sinStock, 1);
    EXPECT_EQ(m.data.first().descripcion, "Collar");
}

TEST_F(NotificacionesProvidersTest, TheUpdateCheckUsesTheSharedAddressButNotItsToken) {
    backend.on("GET", "/app-version", FakeResponse::json(200, Json::parse(R"({"version": "1", "ultima_build": 3,
                                                                               "url_descarga": "https://h.example/x"})")));
    ProviderContainer c({.retries = false}, sobre());
    const auto info = esperar(c.read(actualizacionServiceProvider).consultar());
    ASSERT_TRUE(info);
    EXPECT_EQ(estadoActualizacion(info), EstadoActualizacion::alDia);
    EXPECT_FALSE(backend.lastRequest().hasHeader("Authorization"));
    EXPECT_TRUE(c.read(apiClientProvider).hasToken());  // the shared client keeps the session's
}

}  // namespace
