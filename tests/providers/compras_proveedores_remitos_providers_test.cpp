// The purchases, suppliers and delivery-notes state holders over the fake backend: the supplier list following
// its search filter, one entry per id kept until invalidated, and the repositories sending the sandbox's
// device id.
#include "providers/compras_providers.h"
#include "providers/proveedores_providers.h"
#include "providers/remitos_providers.h"

#include "support/async_test.h"
#include "support/datos_de_prueba.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::overridesDeDatos;
using testing_support::SecureStoreSandbox;

namespace {

// Reads the supplier, purchase and delivery-note providers, and calls their repositories, over a
// fake backend and a sandboxed secure store. The supplier handlers number their answers with one
// counter, so "p-1#3" means the third numbered request, made for "p-1"; a repeated number means a
// kept value and a higher one a new request. The repository tests instead inspect the body of the
// last request to see which device id was sent.
Json paginaDe(Json elemento) {
    Json p = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
    p["data"] = Json::array({std::move(elemento)});
    return p;
}

// The name says what was asked and how many times, so a stale or mixed value shows.
Json proveedor(const QString& nombre) { return Json{{"id", "p"}, {"nombre", nombre}}; }

class ComprasProveedoresRemitosProvidersTest : public ::testing::Test {
protected:
    ComprasProveedoresRemitosProvidersTest() {
        // The container already exists at this point, as members are built before the
        // constructor's body. What matters is that the id is stored before a test first uses a
        // repository.
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
        backend.on("GET", "/proveedores", [](const FakeRequest& r) {
            return FakeResponse::json(200, paginaDe(proveedor(r.queryValue("search").value_or("todos"))));
        });
        // One prefix handler answers the detail, the account and the purchases of any supplier, so
        // the three kinds of request share the same counter.
        backend.onPrefix("GET", "/proveedores/", [this](const FakeRequest& r) {
            // Splitting "/proveedores/p-1/compras" at the slashes gives an empty part,
            // "proveedores", "p-1" and "compras"; index 2 is the supplier's id.
            const QString id = r.path.section('/', 2, 2);
            const QString veces = QString::number(++pedidos);
            if (r.path.endsWith("/cuenta-corriente")) {
                Json cuenta =
                    Json::parse(R"({"movimientos": {"current_page": 1, "last_page": 1, "total": 0, "data": []}})");
                // The account has no name to carry the number, so the balance holds it: a balance
                // of 4 means it was answered by the fourth counted request.
                cuenta["saldo"] = pedidos;
                return FakeResponse::json(200, cuenta);
            }
            if (r.path.endsWith("/compras")) {
                return FakeResponse::json(
                    200, paginaDe(Json{{"id", id + "#" + veces}, {"total", 1}, {"forma_pago", "efectivo"}}));
            }
            return FakeResponse::json(200, proveedor(id + "#" + veces));
        });
    }

    // Awaits the list's current future, so a call made after a filter change returns the name
    // produced by the new search.
    QString primerProveedor() { return esperar(c.read(proveedoresListProvider.future())).data().at(0).nombre; }
    QString detalle(const char* id) { return esperar(c.read(proveedorDetailProvider(id).future())).nombre; }

    int pedidos = 0;
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    // Declared last because it is built from the backend, the folder and the sandbox. It is also
    // destroyed first, while those three still exist.
    ProviderContainer c{ProviderContainerOptions{.retries = false}, overridesDeDatos(backend, dir.path(), &sandbox)};
};

TEST_F(ComprasProveedoresRemitosProvidersTest, TheSupplierListFollowsItsSearchWhichStartsEmpty) {
    EXPECT_EQ(c.read(proveedorFiltrosProvider), ProveedorFiltros{});
    EXPECT_EQ(primerProveedor(), "todos");
    c.read(proveedorFiltrosProvider.notifier()).buscar(QStringLiteral("sur"));
    EXPECT_EQ(primerProveedor(), "sur");
    c.read(proveedorFiltrosProvider.notifier()).buscar(QString());
    EXPECT_EQ(primerProveedor(), "todos");
    // The whole target is compared, so neither an empty search nor a page number may be sent for
    // suppliers. The purchases and notes lists below do send "?page=1".
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/proveedores");
}

TEST_F(ComprasProveedoresRemitosProvidersTest, EachSupplierHasItsEntriesKeptUntilInvalidated) {
    EXPECT_EQ(detalle("p-1"), "p-1#1");
    EXPECT_EQ(detalle("p-2"), "p-2#2");
    // Repeats the first number although "p-2" was asked in between, so reading one supplier does
    // not displace the other's entry.
    EXPECT_EQ(detalle("p-1"), "p-1#1");
    // Drops the entry of "p-1" alone: its next reading is request 3, while "p-2" still shows 2.
    c.invalidate(proveedorDetailProvider("p-1"));
    EXPECT_EQ(detalle("p-1"), "p-1#3");
    EXPECT_EQ(detalle("p-2"), "p-2#2");

    // The detail readings used up three requests, so the account gets 4 and the purchases of "p-2"
    // get 5. Reading the account again must still give 4.
    EXPECT_EQ(esperar(c.read(proveedorCuentaCorrienteProvider("p-1").future())).saldo, 4);
    EXPECT_EQ(esperar(c.read(proveedorComprasProvider("p-2").future())).data().at(0).id, "p-2#5");
    EXPECT_EQ(esperar(c.read(proveedorCuentaCorrienteProvider("p-1").future())).saldo, 4);
}

TEST_F(ComprasProveedoresRemitosProvidersTest, PurchasesAndNotesHaveTheirListAndOneEntryPerId) {
    backend.on(
        "GET", "/compras",
        FakeResponse::json(200, paginaDe(Json::parse(R"({"id": "c-1", "total": 1, "forma_pago": "efectivo"})"))));
    // "/compras/" is nine characters long, so `mid(9)` turns "/compras/c-7" into "c-7", and the
    // echoed id proves which entry was asked for. "/remitos/" has the same length, hence the same
    // number further down.
    backend.onPrefix("GET", "/compras/", [](const FakeRequest& r) {
        return FakeResponse::json(200, Json{{"id", r.path.mid(9)}, {"total", 1}, {"forma_pago", "efectivo"}});
    });
    backend.on("GET", "/remitos",
               FakeResponse::json(200, paginaDe(Json::parse(R"({"id": "r-1", "numero": 1, "total": 1})"))));
    backend.onPrefix("GET", "/remitos/", [](const FakeRequest& r) {
        return FakeResponse::json(200, Json{{"id", r.path.mid(9)}, {"numero", 2}, {"total", 1}});
    });
    EXPECT_EQ(esperar(c.read(comprasListProvider.future())).data().at(0).id, "c-1");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/compras?page=1");
    EXPECT_EQ(esperar(c.read(compraDetailProvider("c-7").future())).id, "c-7");
    EXPECT_EQ(esperar(c.read(remitosListProvider.future())).data().at(0).id, "r-1");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/remitos?page=1");
    EXPECT_EQ(esperar(c.read(remitoDetailProvider("r-7").future())).id, "r-7");
}

TEST_F(ComprasProveedoresRemitosProvidersTest, TheRepositoriesSendThisDevicesId) {
    backend.on("POST", "/proveedores/p-1/pagos", FakeResponse::json(201, Json{{"saldo", 0}}));
    ProveedoresRepository& proveedores = c.read(proveedoresRepositoryProvider);
    esperar(
        proveedores.registrarPago(IdDeAccion(), QStringLiteral("p-1"), QStringLiteral("efectivo"), 100, std::nullopt));
    // The call is given no device id, so the "dev-1" in the body can only come from the value the
    // fixture wrote to the store.
    EXPECT_EQ(Json::parse(backend.lastRequest().body.toStdString())["device_id"], "dev-1");

    backend.on("POST", "/compras",
               FakeResponse::json(201, Json::parse(R"({"id": "c-1", "total": 1, "forma_pago": "efectivo"})")));
    ComprasRepository& compras = c.read(comprasRepositoryProvider);
    esperar(compras.crear(IdDeAccion(), false, QStringLiteral("efectivo"), {}, QString(), QStringLiteral("p-1")));
    EXPECT_EQ(Json::parse(backend.lastRequest().body.toStdString())["device_id"], "dev-1");

    // The answer to a conversion is read as a sale, so it has to carry the keys a sale requires:
    // id, number, total, payment form and voucher type. Without one of them the call would fail
    // before the body is checked.
    backend.on(
        "POST", "/remitos/r-1/convertir-venta",
        FakeResponse::json(
            201, Json::parse(
                     R"({"id": "v-1", "numero": 1, "total": 1, "forma_pago": "efectivo", "tipo_comprobante": "X"})")));
    RemitosRepository& remitos = c.read(remitosRepositoryProvider);
    esperar(remitos.convertirAVenta(IdDeAccion(), QStringLiteral("r-1"), QStringLiteral("efectivo")));
    EXPECT_EQ(Json::parse(backend.lastRequest().body.toStdString())["device_id"], "dev-1");
}

}  // namespace
