// The whole application from a quote to a sale, as the owner does it: a quote for a customer with two articles
// and a discount is in the backend; she opens the quotes section, opens the quote, turns it into a sale paid in
// cash, lands on the sale, and finds it in the sales list.
#include "core/navigation/barra_de_pagina.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/ventas/ventas_list_screen.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/dialog_host.h"

#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using app_test::filasDeVentas;
using app_test::irA;
using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

// Wraps rows as the only page of a listing, with current_page equal to last_page.
Json paginaDeVentas(Json data) {
    // The size is taken before `data` is moved into the result; read afterwards, it would no
    // longer describe the rows. One quote gives a total of 1.
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The quote and the sales made from it, as the backend keeps them.
struct PresupuestosParaConvertir {
    // Amounts are in cents: 1250000 + 450000 = 1700000, less a discount of 170000, leaves 1530000,
    // which the page shows as "$ 15.300". The conversion route later changes this record, so both
    // quote routes answer with its current state.
    Json presupuesto = Json::parse(R"({
        "id": "pres-1", "numero": 7, "estado": "vigente",
        "subtotal": 1700000, "descuento": 170000, "total": 1530000,
        "created_at": "2025-03-04T15:05:00Z", "valido_hasta": "2025-03-19", "vencido": false,
        "cliente": {"id": "cli-7", "nombre": "Laura Benítez"},
        "vendedor": {"name": "Ana Gómez"},
        "items": [
            {"articulo_id": "art-1", "cantidad": 1, "precio_unitario": 1250000, "subtotal": 1250000,
             "articulo": {"descripcion": "Alimento balanceado 3 kg"}},
            {"articulo_id": "art-2", "cantidad": 1, "precio_unitario": 450000, "subtotal": 450000,
             "articulo": {"descripcion": "Pipeta antipulgas"}}]})");
    // Stays empty until the conversion, and the sales routes read it on each request.
    Json ventas = Json::array();
    QList<Json> conversiones;  // the bodies received

    // The handlers keep `this`, and the conversion one also keeps `app`, so both must outlive the
    // requests. Call it before the application starts, so that the routes are there from the first
    // request.
    void instalar(AppCompleta& app) {
        auto& b = app.backend();
        b.on("GET", QStringLiteral("/presupuestos"), [this](const FakeRequest&) {
            return FakeResponse::json(200, paginaDeVentas(Json::array({presupuesto})));
        });
        b.on("GET", QStringLiteral("/presupuestos/pres-1"),
             [this](const FakeRequest&) { return FakeResponse::json(200, presupuesto); });
        // Plays the backend's part in the conversion: it notes the body, builds the sale from the
        // quote plus what the body chose, stores the sale and marks the quote as converted.
        b.on("POST", QStringLiteral("/presupuestos/pres-1/convertir-venta"), [this, &app](const FakeRequest& r) {
            const Json cuerpo = r.json();
            conversiones << cuerpo;
            Json items = Json::array();
            // Reshapes each quote line into a sale line: the article's id moves inside "articulo",
            // and the line gets an id of its own, such as "item-art-1" for art-1.
            for (const Json& linea : presupuesto["items"])
                items.push_back(Json{
                    {"id", "item-" + linea["articulo_id"].get<std::string>()},
                    {"articulo", {{"id", linea["articulo_id"]}, {"descripcion", linea["articulo"]["descripcion"]}}},
                    {"cantidad", linea["cantidad"]},
                    {"precio_unitario", linea["precio_unitario"]},
                    {"subtotal", linea["subtotal"]}});
            // The amounts are copied from the quote, not worked out again, so the discount carries
            // over. Payment, voucher type and device come from the request, and the date from the
            // backend's own clock. The id and number are fixed, so this stands for a single
            // conversion.
            Json venta{{"id", "venta-31"},
                       {"numero", 31},
                       {"subtotal", presupuesto["subtotal"]},
                       {"descuento", presupuesto["descuento"]},
                       {"total", presupuesto["total"]},
                       {"forma_pago", cuerpo["forma_pago"]},
                       {"tipo_comprobante", cuerpo["tipo_comprobante"]},
                       {"estado", "completada"},
                       {"device_id", cuerpo["device_id"]},
                       {"cliente", {{"id", "cli-7"}, {"nombre", "Laura Benítez"}}},
                       {"created_at", app.backend().ahora().toString(Qt::ISODate).toStdString()},
                       {"items", items}};
            ventas.push_back(venta);
            // From here on the quote's routes report it as converted and linked to the sale.
            presupuesto["estado"] = "convertido";
            presupuesto["venta_id"] = "venta-31";
            return FakeResponse::json(201, venta);
        });
        b.on("GET", QStringLiteral("/ventas"),
             [this](const FakeRequest&) { return FakeResponse::json(200, paginaDeVentas(ventas)); });
        // Answers 404 until the conversion has stored the sale, so the sale's page cannot load by
        // accident before the POST.
        b.on("GET", QStringLiteral("/ventas/venta-31"), [this](const FakeRequest&) {
            return ventas.empty() ? FakeResponse::json(404, Json{{"message", "No existe"}})
                                  : FakeResponse::json(200, ventas[0]);
        });
        // The credit notes come as a bare array, without the page wrapper that the listings use.
        b.on("GET", QStringLiteral("/ventas/venta-31/notas-credito"),
             [](const FakeRequest&) { return FakeResponse::json(200, Json::array()); });
    }
};

TEST(PresupuestoAVenta, ElPresupuestoSeConvierteEnUnaVentaEnEfectivoQueApareceEnLaLista) {
    AppCompleta app(testing_support::OpcionesDeAppCompleta{.iniciar = false});
    // The catalogue holds the same ids, descriptions and prices as the quote's lines.
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().agregarArticulo(QStringLiteral("art-2"), QStringLiteral("Pipeta antipulgas"), 450000);
    PresupuestosParaConvertir datos;
    datos.instalar(app);
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    // The quotes section from the side menu; a tap on the quote's row opens its detail on top of it.
    irA(app, QStringLiteral("Presupuestos"));
    auto* seccion = app.esperarPagina<PresupuestosListScreen>();
    ASSERT_NE(seccion, nullptr);
    // Until the row has loaded, index(0, 0) would be invalid and there would be no rectangle to
    // click.
    ASSERT_TRUE(app.esperar([&] { return seccion->vista()->model()->rowCount() == 1; }));
    const QModelIndex fila = seccion->vista()->model()->index(0, 0);
    // The click goes to the viewport because the list's rows are painted items, not widgets, and
    // visualRect() gives viewport coordinates.
    QTest::mouseClick(seccion->vista()->viewport(), Qt::LeftButton, {}, seccion->vista()->visualRect(fila).center());
    auto* detalle = app.esperarPagina<PresupuestoDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Presupuesto #7")); }));
    // The expected figures are the quote's cents divided by 100 with a dot for thousands: 1700000
    // reads "$ 17.000", and the discount of 170000 reads "- $ 1.700" with its sign.
    for (const char* t : {"Cliente: Laura Benítez", "Alimento balanceado 3 kg", "Pipeta antipulgas", "Subtotal",
                          "$ 17.000", "Descuento", "- $ 1.700", "Total", "$ 15.300"})
        EXPECT_TRUE(app.muestra(QString::fromUtf8(t))) << t;

    app.tocar(QStringLiteral("Convertir en venta"));
    // The dialog has to be open before "Efectivo" and "Confirmar" are tapped, since the choice is
    // made there.
    ASSERT_TRUE(app.esperar([&] { return app.ventana()->dialogos()->abiertos() == 1; }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Convertir en venta")));
    app.tocar(QStringLiteral("Efectivo"));
    app.tocar(QStringLiteral("Confirmar"));

    auto* venta = app.esperarPagina<VentaDetailScreen>();
    ASSERT_NE(venta, nullptr);
    EXPECT_EQ(venta->ventaId(), QStringLiteral("venta-31"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Venta #31")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Forma de pago: Efectivo")));
    // Exactly one body means that confirming sent a single conversion; the check also guards the
    // first() calls below.
    ASSERT_EQ(datos.conversiones.size(), 1);
    EXPECT_EQ(datos.conversiones.first()["forma_pago"], "efectivo");
    // The test picks only the payment, so "X" is the voucher type the dialog sends when it is left
    // alone.
    EXPECT_EQ(datos.conversiones.first()["tipo_comprobante"], "X");
    // The device id varies, so it is only required to be a non-empty text.
    EXPECT_FALSE(datos.conversiones.first()["device_id"].get<std::string>().empty());

    // Back leads to the section that opened the quote; the sale is in the sales list.
    QTest::mouseClick(venta->findChild<BarraDePagina*>()->botonVolver(), Qt::LeftButton);
    // Comparing pointers shows that this is the same list page as before, not a new one, and that
    // going back from the sale does not stop at the quote that was converted.
    ASSERT_EQ(app.esperarPagina<PresupuestosListScreen>(), seccion);
    irA(app, QStringLiteral("Ventas"));
    auto* lista = app.esperarPagina<VentasListScreen>();
    ASSERT_NE(lista, nullptr);
    // filasDeVentas() waits until rows appear. The single title proves that one sale was made, and
    // its 1530000 cents read "$15300.00" here, a different format from the quote's page.
    EXPECT_EQ(filasDeVentas(app, lista), QStringList{QStringLiteral("Venta #31 · $15300.00")});
}

}  // namespace
