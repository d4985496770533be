// The ARCA state holders over a container with the fake backend: a status that cannot be read is the
// default (never an error), and the configuration keeps its failures.
#include "providers/arca_providers.h"

#include "core/platform/fakes/fake_timers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;

namespace {

// Reads the ARCA status and configuration providers through a container whose API client points at
// a fake backend. The override built here carries the backend's address, so the backend has to
// exist before the container. Failures part ways: the status future still yields a default
// `ArcaEstado`, while the configuration future throws `ApiError`.
std::vector<Override> sobre(const QString& url) {
    return {apiClientProvider.overrideWith([url](Ref&) { return std::make_unique<ApiClient>(url); })};
}

TEST(ArcaProvidersTest, AStatusThatCannotBeReadIsTheDefaultNeverAnError) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
    };
    const Caso casos[] = {
        {"an error status", FakeResponse::json(500, Json{{"message", "caído"}})},
        {"no answer", FakeResponse::drop()},
        {"a malformed status", FakeResponse::json(200, Json{{"activo", "true"}})},
        {"not an object", FakeResponse::json(200, Json::array())},
    };
    // Backend and container are new for each case, so a status kept from the previous one cannot
    // answer for this one.
    for (const Caso& caso : casos) {
        FakeBackend backend;
        backend.on("GET", "/arca/estado", caso.respuesta);
        // Retries on, as in the application: a failure that escaped would show as an error and retry.
        FakeTimerSource timers;
        // The container schedules on these fake timers, so a retry would remain countable as
        // pending; the expected count is 0.
        ProviderContainer c({.timers = &timers}, sobre(backend.baseUrl()));
        EXPECT_EQ(esperar(c.read(arcaEstadoProvider.future())), ArcaEstado{}) << caso.nombre;
        const AsyncValue<ArcaEstado> valor = c.read(arcaEstadoProvider);
        EXPECT_FALSE(valor.hasError()) << caso.nombre;
        EXPECT_FALSE(valor.value().activo) << caso.nombre;
        EXPECT_EQ(timers.pendientes(), 0u) << caso.nombre;  // no retry scheduled
    }
}

TEST(ArcaProvidersTest, TheStatusIsKeptUntilInvalidated) {
    FakeBackend backend;
    backend.on("GET", "/arca/estado", FakeResponse::json(200, Json{{"activo", true}}));
    ProviderContainer c({.retries = false}, sobre(backend.baseUrl()));
    EXPECT_TRUE(esperar(c.read(arcaEstadoProvider.future())).activo);

    // The backend would now answer with a status that is not active, so a result still true proves
    // the kept value was used. After the invalidation the empty object is read and gives false.
    backend.on("GET", "/arca/estado", FakeResponse::json(200, Json::object()));
    EXPECT_TRUE(esperar(c.read(arcaEstadoProvider.future())).activo);  // not asked again
    c.invalidate(arcaEstadoProvider);
    EXPECT_FALSE(esperar(c.read(arcaEstadoProvider.future())).activo);
}

TEST(ArcaProvidersTest, TheConfigurationIsNoneWithoutOneAndKeepsItsFailures) {
    FakeBackend backend;
    // A successful answer whose body is null means there is no configuration, which is a value and
    // not an error.
    backend.on("GET", "/arca/configuracion", FakeResponse::json(200, nullptr));
    ProviderContainer c({.retries = false}, sobre(backend.baseUrl()));
    EXPECT_EQ(esperar(c.read(arcaConfiguracionProvider.future())), std::nullopt);

    backend.on("GET", "/arca/configuracion", FakeResponse::json(500, Json{{"message", "caído"}}));
    // The earlier none is a kept value, so without this the new 500 answer would not be requested.
    c.invalidate(arcaConfiguracionProvider);
    EXPECT_THROW(esperar(c.read(arcaConfiguracionProvider.future())), ApiError);
    EXPECT_TRUE(c.read(arcaConfiguracionProvider).hasError());
}

}  // namespace
