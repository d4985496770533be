// The credit-notes state holders over the fake backend: one entry per sale, kept until invalidated, and the
// first page of the list.
#include "providers/notas_credito_providers.h"

#include "support/async_test.h"
#include "support/datos_de_prueba.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::overridesDeDatos;

namespace {

// The reason names the sale and how many times it was asked, so a stale or mixed value shows.
Json nota(const QString& motivo) {
    Json n = Json::parse(R"({"id": "nc", "numero": 1, "total": 100})");
    n["motivo"] = motivo;
    return n;
}

class NotasCreditoProvidersTest : public ::testing::Test {
protected:
    NotasCreditoProvidersTest() {
        backend.onPrefix("GET", "/ventas/", [this](const FakeRequest& r) {
            const QString venta = r.path.section('/', 2, 2);
            return FakeResponse::json(200, Json::array({nota(venta + "#" + QString::number(++pedidos))}));
        });
        backend.on("GET", "/notas-credito", [](const FakeRequest& r) {
            Json p = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
            p["data"] = Json::array({nota("pagina " + r.queryValue("page").value_or("?"))});
            return FakeResponse::json(200, p);
        });
    }

    QString primera(const QString& venta) {
        return esperar(c.read(notasCreditoPorVentaProvider(venta).future())).at(0).motivo;
    }

    int pedidos = 0;
    FakeBackend backend;
    QTemporaryDir dir;
    ProviderContainer c{ProviderContainerOptions{.retries = false}, overridesDeDatos(backend, dir.path())};
};

TEST_F(NotasCreditoProvidersTest, EachSaleHasItsEntryKeptUntilInvalidated) {
    EXPECT_EQ(primera("v-1"), "v-1#1");
    EXPECT_EQ(primera("v-2"), "v-2#2");
    EXPECT_EQ(primera("v-1"), "v-1#1");
    c.invalidate(notasCreditoPorVentaProvider("v-1"));
    EXPECT_EQ(primera("v-1"), "v-1#3");
    EXPECT_EQ(primera("v-2"), "v-2#2");
}

TEST_F(NotasCreditoProvidersTest, TheListIsTheFirstPage) {
    EXPECT_EQ(esperar(c.read(notasCreditoListProvider.future())).data().at(0).motivo, "pagina 1");
}

}  // namespace
