// The Mercado Pago repository's provider builds it over the shared REST client.
#include "providers/mercado_pago_providers.h"

#include "support/async_test.h"
#include "support/datos_de_prueba.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::overridesDeDatos;

// Reads the repository from a container whose data overrides point at a fake backend, so the
// canned status answer coming back as connected proves the wiring.
TEST(MercadoPagoProvidersTest, TheRepositoryAsksTheSharedClientsBackend) {
    FakeBackend backend;
    QTemporaryDir dir;
    ProviderContainer c{ProviderContainerOptions{.retries = false}, overridesDeDatos(backend, dir.path())};
    // Registered before the repository is asked, so the request finds its answer waiting.
    backend.on("GET", "/tenant/mercadopago/status", FakeResponse::json(200, Json{{"connected", true}}));
    MercadoPagoRepository& repo = c.read(mercadoPagoRepositoryProvider);
    EXPECT_TRUE(esperar(repo.estaConectado()));
}
