// The whole application as the owner registers a purchase: from the section menu to the purchases page, "+",
// the supplier found by its name, an article found by typing with its quantity and cost, "Registrar compra",
// and the purchase in the list the page shows again; and the same purchase registered again after its answer was
// lost, which stays one purchase.
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/comun/compra_list_item.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/compras/proveedor_selector_field.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"
#include "support/id_enviado.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using app_test::agregarLineaDeCompra;
using app_test::elegirProveedor;
using app_test::irA;
using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

Json paginaDeCompras(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The article, the supplier and the purchases the backend holds (what it was sent, as it answers them): a
// purchase whose "id" it already took is answered again, never made twice.
std::shared_ptr<Json> prepararCompras(AppCompleta& app) {
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest&) {
        return FakeResponse::json(200, paginaDeCompras(app.backend().articulos()));
    });
    app.backend().on("GET", QStringLiteral("/proveedores"), [](const FakeRequest&) {
        return FakeResponse::json(
            200, paginaDeCompras(Json::parse(
                     R"([{"id": "prov-3", "nombre": "Distribuidora Patagonia", "cuit": "30-71234567-8"}])")));
    });
    auto compras = std::make_shared<Json>(Json::array());
    app.backend().on("GET", QStringLiteral("/compras"),
                     [compras](const FakeRequest&) { return FakeResponse::json(200, paginaDeCompras(*compras)); });
    app.backend().on("POST", QStringLiteral("/compras"), testing_support::unaVezPorId([compras](const FakeRequest& r) {
                         const Json cuerpo = r.json();
                         Json items = Json::array();
                         qint64 total = 0;
                         for (const Json& i : cuerpo["items"]) {
                             const qint64 subtotal = i["cantidad"].get<qint64>() * i["precio_unitario"].get<qint64>();
                             total += subtotal;
                             items.push_back(Json{{"articulo", Json{{"descripcion", "Alimento balanceado 3 kg"}}},
                                                  {"cantidad", i["cantidad"]},
                                                  {"precio_unitario", i["precio_unitario"]},
                                                  {"subtotal", subtotal}});
                         }
                         Json compra{{"id", QStringLiteral("co-%1").arg(compras->size() + 1)},
                                     {"total", total},
                                     {"forma_pago", cuerpo["forma_pago"]},
                                     {"estado", "completada"},
                                     {"proveedor", Json{{"nombre", "Distribuidora Patagonia"}}},
                                     {"items", items}};
                         compras->push_back(compra);
                         return FakeResponse::json(201, compra);
                     }));
    return compras;
}

// Signed in, from the purchases page (empty), "+", the supplier and one line; not registered yet.
CompraFormScreen* abrirCompraConUnaLinea(AppCompleta& app, ComprasListScreen*& lista) {
    app.iniciar();
    if (!app.esperarPagina<LoginScreen>()) return nullptr;
    app.ingresar();
    if (!app.esperarPagina<HomeScreen>()) return nullptr;
    irA(app, QStringLiteral("Compras"));
    lista = app.esperarPagina<ComprasListScreen>();
    if (!lista || !app.esperar([&] { return lista->vacia(); })) return nullptr;
    QTest::mouseClick(lista->botonAgregar(), Qt::LeftButton);
    auto* form = app.esperarPagina<CompraFormScreen>();
    if (!form) return nullptr;
    elegirProveedor(app, form, QStringLiteral("patagonia"));
    agregarLineaDeCompra(app, form, QStringLiteral("alimento"), QStringLiteral("12"), QStringLiteral("8000,50"));
    return form;
}

// Signed in, the purchase form with the supplier and one line, over the purchases page.
class ComprasCompleto : public ::testing::Test {
protected:
    void SetUp() override {
        form = abrirCompraConUnaLinea(app, lista);
        ASSERT_NE(form, nullptr);
    }

    AppCompleta app{{.iniciar = false}};
    std::shared_ptr<Json> compras = prepararCompras(app);
    ComprasListScreen* lista = nullptr;
    CompraFormScreen* form = nullptr;
};

TEST_F(ComprasCompleto, RegistrarUnaCompraAUnProveedor) {
    EXPECT_TRUE(app.muestra(QStringLiteral("$96006.00")));

    app.tocar(QStringLiteral("registrar"));
    ASSERT_TRUE(
        app.esperar([&] { return app.tope<ComprasListScreen>() == lista && lista->filas().size() == 1; }, 8000));
    EXPECT_EQ(lista->filas().first()->titulo(), QStringLiteral("Distribuidora Patagonia"));
    const auto enviadas = app.servidor().requestsTo("POST", QStringLiteral("/compras"));
    ASSERT_EQ(enviadas.size(), 1);
    const Json cuerpo = enviadas[0].json();
    EXPECT_EQ(cuerpo["proveedor_id"], "prov-3");
    EXPECT_EQ(cuerpo["items"],
              Json::array({Json{{"articulo_id", "art-1"}, {"cantidad", 12}, {"precio_unitario", 800050}}}));
    EXPECT_TRUE(cuerpo.contains("device_id"));
}

// The backend takes the purchase and its answer is lost: the form stays and tells the person to check the list.
// Registering again from the same form is the same purchase: the backend answers the one it made, and the list
// shows one purchase.
TEST_F(ComprasCompleto, UnaCompraCuyaRespuestaSePierdeRegistradaDeNuevoQuedaUnaSola) {
    app.backend().perderRespuestaDe(QStringLiteral("/compras"));
    app.tocar(QStringLiteral("registrar"));
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 1 && !app.snack().isEmpty(); }));
    EXPECT_EQ(app.snack(),
              QStringLiteral("No sabemos si la compra quedó registrada: revisá la lista antes de intentar de nuevo."));
    EXPECT_EQ(app.tope<CompraFormScreen>(), form);
    ASSERT_EQ(compras->size(), 1u);

    ASSERT_TRUE(app.esperar([&] { return !form->ocupado(); }));
    app.tocar(QStringLiteral("registrar"));
    ASSERT_TRUE(
        app.esperar([&] { return app.tope<ComprasListScreen>() == lista && lista->filas().size() == 1; }, 8000));
    EXPECT_EQ(compras->size(), 1u);
    const auto enviadas = app.servidor().requestsTo("POST", QStringLiteral("/compras"));
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_EQ(enviadas[1].json()["id"], enviadas[0].json()["id"]);
}

}  // namespace
