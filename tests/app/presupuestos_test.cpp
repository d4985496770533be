// The whole application writing a quote as a person does: from the quotes page, a customer found by typing, two
// articles found by typing (the second at a price of its own), a discount; the backend receives the quote and its
// detail opens; the quote is converted into a sale paid in cash, and the sale is in the sales list.
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_linea_dialog.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/dialog_host.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/ventas/ventas_list_screen.h"

#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <cmath>

namespace {

using app_test::elegirCliente;
using app_test::filasDeVentas;
using app_test::hayDialogo;
using app_test::ingresarTrasElPrimerCiclo;
using app_test::irA;
using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

Json paginaCompleta(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The quotes of the test backend: the list, a create that keeps the body and prices and numbers the quote from
// the catalogue, the detail of the first one, and its conversion into a sale that the sales list then holds.
struct PresupuestosDelBackend {
    Json guardados = Json::array();
    QList<Json> cuerpos;
    QList<Json> conversiones;
    Json ventas = Json::array();

    void instalar(AppCompleta& app) {
        app.backend().on("GET", QStringLiteral("/presupuestos"),
                         [this](const FakeRequest&) { return FakeResponse::json(200, paginaCompleta(guardados)); });
        app.backend().on("POST", QStringLiteral("/presupuestos"), [this, &app](const FakeRequest& r) {
            const Json cuerpo = r.json();
            cuerpos.append(cuerpo);
            const qint64 numero = qint64(guardados.size()) + 1;
            Json items = Json::array();
            qint64 subtotal = 0;
            for (const Json& l : cuerpo["items"]) {
                const std::string id = l["articulo_id"].get<std::string>();
                Json articulo;
                for (const Json& a : app.backend().articulos())
                    if (a["id"] == id) articulo = a;
                const qint64 precio = l.contains("precio_unitario") ? l["precio_unitario"].get<qint64>()
                                                                    : articulo["precio_venta"].get<qint64>();
                const qint64 linea = precio * l["cantidad"].get<qint64>();
                subtotal += linea;
                items.push_back(Json{{"articulo_id", id}, {"cantidad", l["cantidad"]}, {"precio_unitario", precio},
                                     {"subtotal", linea}, {"articulo", {{"descripcion", articulo["descripcion"]}}}});
            }
            const qint64 descuento = qint64(std::llround(subtotal * cuerpo["descuento_porcentaje"].get<double>() / 100.0));
            Json p{{"id", "pr-" + std::to_string(numero)}, {"numero", numero}, {"estado", "vigente"},
                   {"subtotal", subtotal}, {"descuento", descuento}, {"total", subtotal - descuento},
                   {"created_at", "2025-03-04T15:05:00Z"}, {"cliente", {{"id", "cli-7"}, {"nombre", "Laura Benítez"}}},
                   {"items", items}};
            guardados.push_back(p);
            return FakeResponse::json(201, p);
        });
        app.backend().on("GET", QStringLiteral("/presupuestos/pr-1"), [this](const FakeRequest&) {
            return guardados.empty() ? FakeResponse::json(404, Json{{"message", "No existe"}})
                                     : FakeResponse::json(200, guardados[0]);
        });
        app.backend().on("POST", QStringLiteral("/presupuestos/pr-1/convertir-venta"), [this](const FakeRequest& r) {
            const Json cuerpo = r.json();
            conversiones << cuerpo;
            const Json& p = guardados[0];
            Json items = Json::array();
            for (const Json& l : p["items"])
                items.push_back(Json{{"id", "item-" + l["articulo_id"].get<std::string>()},
                                     {"articulo", {{"id", l["articulo_id"]}, {"descripcion", l["articulo"]["descripcion"]}}},
                                     {"cantidad", l["cantidad"]}, {"precio_unitario", l["precio_unitario"]},
                                     {"subtotal", l["subtotal"]}});
            Json venta{{"id", "venta-1"}, {"numero", 1}, {"subtotal", p["subtotal"]}, {"descuento", p["descuento"]},
                       {"total", p["total"]}, {"forma_pago", cuerpo["forma_pago"]},
                       {"tipo_comprobante", cuerpo["tipo_comprobante"]}, {"estado", "completada"},
                       {"cliente", p["cliente"]}, {"created_at", "2025-03-04T15:30:00Z"}, {"items", items}};
            ventas.push_back(venta);
            guardados[0]["estado"] = "convertido";
            return FakeResponse::json(201, venta);
        });
        app.backend().on("GET", QStringLiteral("/ventas"),
                         [this](const FakeRequest&) { return FakeResponse::json(200, paginaCompleta(ventas)); });
        app.backend().on("GET", QStringLiteral("/ventas/venta-1"), [this](const FakeRequest&) {
            return ventas.empty() ? FakeResponse::json(404, Json{{"message", "No existe"}}) : FakeResponse::json(200, ventas[0]);
        });
        app.backend().on("GET", QStringLiteral("/ventas/venta-1/notas-credito"),
                         [](const FakeRequest&) { return FakeResponse::json(200, Json::array()); });
    }
};

void prepararCatalogoYClientes(AppCompleta& app) {
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().agregarArticulo(QStringLiteral("art-2"), QStringLiteral("Pipeta antipulgas"), 1000000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest& r) {
        const QString busca = r.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
        Json data = Json::array();
        for (const Json& a : app.backend().articulos())
            if (QString::fromStdString(a["descripcion"].get<std::string>()).toLower().contains(busca)) data.push_back(a);
        return FakeResponse::json(200, paginaCompleta(std::move(data)));
    });
    app.backend().on("GET", QStringLiteral("/clientes"), [](const FakeRequest&) {
        return FakeResponse::json(200, paginaCompleta(Json::parse(R"([{"id": "cli-7", "nombre": "Laura Benítez",
            "condicion_iva": "consumidor_final", "porcentaje_descuento": 0}])")));
    });
}

// Finds `texto` in the article search, takes the first result and answers its line dialog.
void agregarArticulo(AppCompleta& app, const QString& texto, const QString& cantidad, std::optional<QString> precio) {
    app.escribir(QStringLiteral("buscarArticulo"), texto);
    app.enter(QStringLiteral("buscarArticulo"));
    ASSERT_TRUE(app.esperar([&] { return app.ventana()->findChild<PresupuestoLineaDialog*>() != nullptr && hayDialogo(app); }));
    app.escribir(QStringLiteral("cantidad"), cantidad);
    if (precio) app.escribir(QStringLiteral("precio"), *precio);
    app.tocar(QStringLiteral("confirmar"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

TEST(PresupuestosCompleto, unPresupuestoConClienteDosArticulosYDescuentoTerminaEnUnaVentaEnEfectivo) {
    AppCompleta app({.iniciar = false});
    prepararCatalogoYClientes(app);
    PresupuestosDelBackend presupuestos;
    presupuestos.instalar(app);
    app.iniciar();
    ASSERT_NO_FATAL_FAILURE(ingresarTrasElPrimerCiclo(app));

    irA(app, QStringLiteral("Presupuestos"));
    ASSERT_NE(app.esperarPagina<PresupuestosListScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Todavía no hay presupuestos")); }));
    app.tocar(QStringLiteral("Nuevo presupuesto"));
    ASSERT_NE(app.esperarPagina<PresupuestoFormScreen>(), nullptr);

    ASSERT_NO_FATAL_FAILURE(elegirCliente(app, QStringLiteral("laura")));

    agregarArticulo(app, QStringLiteral("alimento"), QStringLiteral("2"), std::nullopt);
    agregarArticulo(app, QStringLiteral("pipeta"), QStringLiteral("1"), QStringLiteral("9.500"));
    app.escribir(QStringLiteral("descuento"), QStringLiteral("10"));
    // 2 x 12.500 + 9.500 = 34.500, less 10 %.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("$ 31.050")); }));
    app.tocar(QStringLiteral("guardar"));

    ASSERT_NE(app.esperarPagina<PresupuestoDetailScreen>(8000), nullptr);
    ASSERT_EQ(presupuestos.cuerpos.size(), 1);
    EXPECT_EQ(presupuestos.cuerpos[0], Json::parse(R"({"cliente_id": "cli-7", "dias_validez": 15, "observaciones": null,
        "descuento_porcentaje": 10.0, "items": [{"articulo_id": "art-1", "cantidad": 2},
        {"articulo_id": "art-2", "cantidad": 1, "precio_unitario": 950000}]})"));
    // The detail shows what the backend priced; converted in cash, it gives way to the sale.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Presupuesto #1")); }));
    for (const char* t : {"Cliente: Laura Benítez", "Alimento balanceado 3 kg", "Pipeta antipulgas", "$ 34.500", "$ 31.050"})
        EXPECT_TRUE(app.muestra(QString::fromUtf8(t))) << t;
    app.tocar(QStringLiteral("Convertir en venta"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.tocar(QStringLiteral("Efectivo"));
    app.tocar(QStringLiteral("Confirmar"));
    auto* venta = app.esperarPagina<VentaDetailScreen>(8000);
    ASSERT_NE(venta, nullptr);
    EXPECT_EQ(venta->ventaId(), QStringLiteral("venta-1"));
    ASSERT_EQ(presupuestos.conversiones.size(), 1);
    EXPECT_EQ(presupuestos.conversiones[0]["forma_pago"], "efectivo");

    // The sale is in the sales list.
    QTest::mouseClick(venta->findChild<BarraDePagina*>()->botonVolver(), Qt::LeftButton);
    ASSERT_NE(app.esperarPagina<PresupuestosListScreen>(), nullptr);
    irA(app, QStringLiteral("Ventas"));
    auto* lista = app.esperarPagina<VentasListScreen>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(filasDeVentas(app, lista), QStringList{QStringLiteral("Venta #1 · $31050.00")});
}

}  // namespace
