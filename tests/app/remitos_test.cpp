// The whole application as the owner hands goods over on a delivery note and charges them later: from the
// section menu to the notes, "+", an article found by typing with its quantity, "Generar remito" and its
// confirmation, the note in the list, its detail, "Convertir en venta" paid in cash, and the sale's page.
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/comun/dialogo_de_confirmacion.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/remitos/item_cantidad_dialog.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remito_list_item.h"
#include "screens/remitos/remitos_list_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace {

using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

Json paginaDeRemitos(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

TEST(RemitosCompleto, GenerarUnRemitoYConvertirloEnVenta) {
    AppCompleta app({.iniciar = false});
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest&) {
        return FakeResponse::json(200, paginaDeRemitos(app.backend().articulos()));
    });
    // The notes the backend holds, priced from its catalogue, and the sale a conversion makes.
    Json remitos = Json::array();
    app.backend().on("GET", QStringLiteral("/remitos"), [&remitos](const FakeRequest&) {
        return FakeResponse::json(200, paginaDeRemitos(remitos));
    });
    app.backend().on("POST", QStringLiteral("/remitos"), [&remitos](const FakeRequest& r) {
        const qint64 cantidad = r.json()["items"][0]["cantidad"].get<qint64>();
        Json remito{{"id", "r-1"}, {"numero", 1}, {"total", cantidad * 1250000}, {"estado", "vigente"},
                    {"items", Json::array({Json{{"articulo", Json{{"descripcion", "Alimento balanceado 3 kg"}}},
                                                {"cantidad", cantidad}, {"precio_unitario", 1250000},
                                                {"subtotal", cantidad * 1250000}}})}};
        remitos.push_back(remito);
        return FakeResponse::json(201, remito);
    });
    app.backend().on("GET", QStringLiteral("/remitos/r-1"), [&remitos](const FakeRequest&) {
        return FakeResponse::json(200, remitos.at(0));
    });
    const Json venta{{"id", "v-40"}, {"numero", 40}, {"total", 2500000}, {"forma_pago", "efectivo"},
                     {"tipo_comprobante", "X"}, {"estado", "completada"}, {"created_at", "2025-03-06T12:00:00Z"},
                     {"items", Json::array()}};
    app.backend().on("POST", QStringLiteral("/remitos/r-1/convertir-venta"), [&remitos, venta](const FakeRequest&) {
        remitos[0]["estado"] = "convertido";
        return FakeResponse::json(201, venta);
    });
    app.backend().on("GET", QStringLiteral("/ventas/v-40"), [venta](const FakeRequest&) { return FakeResponse::json(200, venta); });
    app.backend().on("GET", QStringLiteral("/ventas/v-40/notas-credito"),
                     [](const FakeRequest&) { return FakeResponse::json(200, Json::array()); });
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Remitos")), Qt::LeftButton);
    auto* lista = app.esperarPagina<RemitosListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return lista->vacia(); }));
    QTest::mouseClick(lista->botonAgregar(), Qt::LeftButton);
    auto* form = app.esperarPagina<RemitoFormScreen>();
    ASSERT_NE(form, nullptr);

    app.escribir(QStringLiteral("buscarArticulo"), QStringLiteral("alimento"));
    app.enter(QStringLiteral("buscarArticulo"));
    ItemCantidadDialog* cantidad = nullptr;
    ASSERT_TRUE(app.esperar([&] { return (cantidad = app.ventana()->findChild<ItemCantidadDialog*>()) != nullptr; }, 8000));
    cantidad->campoCantidad()->setText(QStringLiteral("2"));
    QTest::mouseClick(cantidad->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return form->lineas().size() == 1; }));
    EXPECT_TRUE(app.muestra(QStringLiteral("$25000.00")));

    app.tocar(QStringLiteral("generar"));
    DialogoDeConfirmacion* confirmacion = nullptr;
    ASSERT_TRUE(app.esperar([&] { return (confirmacion = app.ventana()->findChild<DialogoDeConfirmacion*>()) != nullptr; }));
    QTest::mouseClick(confirmacion->botonConfirmar(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return app.tope<RemitosListScreen>() == lista && lista->filas().size() == 1; }, 8000));
    EXPECT_EQ(app.servidor().requestsTo("POST", QStringLiteral("/remitos")).at(0).json(),
              Json({{"items", Json::array({Json{{"articulo_id", "art-1"}, {"cantidad", 2}}})}}));

    QTest::mouseClick(lista->filas().first(), Qt::LeftButton);
    auto* detalle = app.esperarPagina<RemitoDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    ASSERT_TRUE(app.esperar([&] { return detalle->botonConvertir() != nullptr; }));
    QTest::mouseClick(detalle->botonConvertir(), Qt::LeftButton);
    ConvertirEnVentaDialog* conversion = nullptr;
    ASSERT_TRUE(app.esperar([&] { return (conversion = app.ventana()->findChild<ConvertirEnVentaDialog*>()) != nullptr; }));
    QTest::mouseClick(conversion->botonConfirmar(), Qt::LeftButton);
    auto* vendida = app.esperarPagina<VentaDetailScreen>(8000);
    ASSERT_NE(vendida, nullptr);
    EXPECT_EQ(vendida->ventaId(), QStringLiteral("v-40"));
    const Json cuerpo = app.servidor().requestsTo("POST", QStringLiteral("/remitos/r-1/convertir-venta")).at(0).json();
    EXPECT_EQ(cuerpo["forma_pago"], "efectivo");
    EXPECT_EQ(cuerpo["tipo_comprobante"], "X");

    // Back from the sale, the list shows the note converted.
    app.navegador()->pop();
    ASSERT_TRUE(app.esperar([&] {
        return app.tope<RemitosListScreen>() == lista && lista->filas().size() == 1 &&
               lista->filas().first()->estado()->text() == QStringLiteral("Convertido");
    }, 8000));
}

}  // namespace
