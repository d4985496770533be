// The sales state holders over the fake backend: their first values, and the lists following the status filter
// and the ranking period.
#include "providers/ventas_providers.h"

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

// Checks the sales providers by letting the fake backend put the request's own parameters into its
// answers. The status filter comes back as the sale's id and the ranking period as the product's
// description, so a test sets a filter provider, reads the dependent list again and sees what was
// really asked. The detail test counts requests instead, since its answer is the same each time.
Json venta(const QString& id) {
    Json v = Json::parse(R"({"numero": 1, "total": 100, "forma_pago": "efectivo", "tipo_comprobante": "X"})");
    v["id"] = id;
    return v;
}

class VentasProvidersTest : public ::testing::Test {
protected:
    VentasProvidersTest() {
        // Each answer names what was asked, so a stale value shows.
        backend.on("GET", "/ventas", [](const FakeRequest& r) {
            Json p = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
            // With no status in the query the id is "todas"; with "anulada" it is "anulada".
            p["data"] = Json::array({venta(r.queryValue("estado").value_or("todas"))});
            return FakeResponse::json(200, p);
        });
        backend.on("GET", "/ventas/productos-mas-vendidos", [](const FakeRequest& r) {
            // The period travels in the description, the field that primerProducto reads back.
            Json fila{{"articulo_id", "a"},
                      {"descripcion", r.queryValue("periodo").value_or("?")},
                      {"cantidad_vendida", 1},
                      {"total_vendido", 1}};
            return FakeResponse::json(200, Json{{"productos", Json::array({fila})}});
        });
        // The prefix includes "v-", so it does not match the best-sellers route, which also starts
        // with "/ventas/". That common part is 8 characters long, so mid(8) turns "/ventas/v-1"
        // into "v-1".
        backend.onPrefix("GET", "/ventas/v-",
                         [](const FakeRequest& r) { return FakeResponse::json(200, venta(r.path.mid(8))); });
    }

    QString primeraVenta() { return esperar(c.read(ventasListProvider.future())).data().at(0).id; }
    QString primerProducto() { return esperar(c.read(productosMasVendidosProvider.future())).at(0).descripcion; }

    FakeBackend backend;
    QTemporaryDir dir;
    // Comes after the backend and the directory because its overrides are built from both, and
    // members are initialised in declaration order.
    ProviderContainer c{ProviderContainerOptions{.retries = false}, overridesDeDatos(backend, dir.path())};
};

TEST_F(VentasProvidersTest, TheListFollowsTheStatusFilter) {
    EXPECT_EQ(c.read(ventaFiltroEstadoProvider), std::nullopt);
    EXPECT_EQ(primeraVenta(), "todas");
    c.read(ventaFiltroEstadoProvider.notifier()).setState(QStringLiteral("anulada"));
    EXPECT_EQ(primeraVenta(), "anulada");
    // Clearing the filter must drop the parameter from the request: "todas" appears only when the
    // backend finds no status at all.
    c.read(ventaFiltroEstadoProvider.notifier()).setState(std::nullopt);
    EXPECT_EQ(primeraVenta(), "todas");
}

TEST_F(VentasProvidersTest, TheBestSellersFollowThePeriodWhichStartsAtTheMonth) {
    EXPECT_EQ(c.read(productoRankingPeriodoProvider), "mes");
    EXPECT_EQ(primerProducto(), "mes");
    c.read(productoRankingPeriodoProvider.notifier()).setState(QStringLiteral("dia"));
    EXPECT_EQ(primerProducto(), "dia");
}

TEST_F(VentasProvidersTest, TheDetailIsOneMemberPerSaleId) {
    EXPECT_EQ(esperar(c.read(ventaDetailProvider("v-1").future())).id, "v-1");
    EXPECT_EQ(esperar(c.read(ventaDetailProvider("v-2").future())).id, "v-2");
    // Counted after v-2 has been loaded, so one sale's entry neither replaces nor reloads the
    // other's.
    EXPECT_EQ(backend.requestsTo("GET", "/ventas/v-1").size(), 1);  // kept, not asked again
    EXPECT_EQ(esperar(c.read(ventaDetailProvider("v-1").future())).id, "v-1");
    EXPECT_EQ(backend.requestsTo("GET", "/ventas/v-1").size(), 1);
}

}  // namespace
