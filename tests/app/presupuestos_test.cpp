// The whole application writing a quote as a person does: from the quotes page, a customer found by typing, two
// articles found by typing (the second at a price of its own), a discount; the backend receives the quote and its
// detail opens; the quote is converted into a sale paid in cash, and the sale is in the sales list.
#include "core/navigation/barra_de_pagina.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/home/home_screen.h"
#include "screens/notas_credito/nota_credito_form_screen.h"
#include "screens/login/login_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_linea_dialog.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "core/widgets/dialog_host.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/ventas/ventas_list_screen.h"

#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"
#include "support/id_enviado.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>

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

// Wraps rows in the paged envelope that the list routes here answer with. It is always page 1 of
// 1, so a screen that reads it has no further page to ask for; an empty array gives a total of 0.
Json paginaCompleta(Json data) {
    // The size is read before the rows are moved out, because afterwards `data` no longer holds
    // them and the total would be wrong.
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The quotes of the test backend: the list, a create that keeps the body and prices and numbers the quote from
// the catalogue, the detail of each, the copy of the first one, and its conversion into a sale that the sales list
// then holds, with its credit notes. A create, a copy, a conversion or a credit note whose "id" it took already is
// answered again, never made twice.
struct PresupuestosDelBackend {
    // Quotes in order of creation. Nothing is ever removed, so size + 1 gives each new quote a
    // number of its own, and index 0 is always "pr-1", which the copy and conversion routes rely
    // on.
    Json guardados = Json::array();
    // Bodies of the quotes actually made. A repeated "id" is answered without running the handler
    // again, so this counts quotes and not requests; the tests count requests through
    // `app.servidor()`.
    QList<Json> cuerpos;
    QList<Json> conversiones;
    Json ventas = Json::array();
    Json notas = Json::array();  // the credit notes of the sale

    // The handlers keep `this`, and some keep `app` by reference, so both must outlive the routes.
    // Called before the application starts, so that its first requests already find them.
    void instalar(AppCompleta& app) {
        app.backend().on("GET", QStringLiteral("/presupuestos"),
                         [this](const FakeRequest&) { return FakeResponse::json(200, paginaCompleta(guardados)); });
        app.backend().on(
            "POST", QStringLiteral("/presupuestos"), testing_support::unaVezPorId([this, &app](const FakeRequest& r) {
                const Json cuerpo = r.json();
                cuerpos.append(cuerpo);
                const qint64 numero = qint64(guardados.size()) + 1;
                Json items = Json::array();
                qint64 subtotal = 0;
                for (const Json& l : cuerpo["items"]) {
                    // The line is matched to the catalogue by id. The article must have been
                    // registered by prepararCatalogoYClientes, since its description, and its
                    // price when the line brings none, are read from it.
                    const std::string id = l["articulo_id"].get<std::string>();
                    Json articulo;
                    for (const Json& a : app.backend().articulos())
                        if (a["id"] == id) articulo = a;
                    // A price in the line wins over the catalogue. In the first test art-1 comes
                    // without one and takes 1250000, while art-2 comes with 950000 and its
                    // catalogue price of 1000000 is ignored.
                    const qint64 precio = l.contains("precio_unitario") ? l["precio_unitario"].get<qint64>()
                                                                        : articulo["precio_venta"].get<qint64>();
                    const qint64 linea = precio * l["cantidad"].get<qint64>();
                    subtotal += linea;
                    items.push_back(Json{{"articulo_id", id},
                                         {"cantidad", l["cantidad"]},
                                         {"precio_unitario", precio},
                                         {"subtotal", linea},
                                         {"articulo", {{"descripcion", articulo["descripcion"]}}}});
                }
                // Rounded to a whole unit, halves away from zero. With 2 x 1250000 + 1 x 950000
                // the subtotal is 3450000; 10 % of it is 345000, which leaves a total of 3105000.
                const qint64 descuento =
                    qint64(std::llround(subtotal * cuerpo["descuento_porcentaje"].get<double>() / 100.0));
                // The customer is fixed, whatever "cliente_id" came in the body. That the form
                // sent the right one is checked on the recorded body, not on this answer.
                Json p{{"id", "pr-" + std::to_string(numero)},
                       {"numero", numero},
                       {"estado", "vigente"},
                       {"subtotal", subtotal},
                       {"descuento", descuento},
                       {"total", subtotal - descuento},
                       {"created_at", "2025-03-04T15:05:00Z"},
                       {"cliente", {{"id", "cli-7"}, {"nombre", "Laura Benítez"}}},
                       {"items", items}};
                guardados.push_back(p);
                return FakeResponse::json(201, p);
            }));
        // A prefix route, because the ids appear as quotes are made and copied. The whole path is
        // then compared, so an unknown id, or a longer path under a known one, gets a 404.
        app.backend().onPrefix("GET", QStringLiteral("/presupuestos/pr-"), [this](const FakeRequest& r) {
            for (const Json& p : guardados)
                if (r.path == QStringLiteral("/presupuestos/") + QString::fromStdString(p["id"].get<std::string>()))
                    return FakeResponse::json(200, p);
            return FakeResponse::json(404, Json{{"message", "No existe"}});
        });
        app.backend().on("POST", QStringLiteral("/presupuestos/pr-1/duplicar"),
                         testing_support::unaVezPorId([this](const FakeRequest&) {
                             const qint64 numero = qint64(guardados.size()) + 1;
                             // Copied by value, so changing the id, number and state leaves the
                             // first quote as it was, and the later push_back cannot disturb it.
                             // Items, amounts and customer stay the same as in pr-1.
                             Json copia = guardados[0];
                             copia["id"] = "pr-" + std::to_string(numero);
                             copia["numero"] = numero;
                             copia["estado"] = "vigente";
                             guardados.push_back(copia);
                             return FakeResponse::json(201, copia);
                         }));
        app.backend().on(
            "POST", QStringLiteral("/presupuestos/pr-1/convertir-venta"),
            testing_support::unaVezPorId([this](const FakeRequest& r) {
                const Json cuerpo = r.json();
                conversiones << cuerpo;
                // A reference into `guardados`, valid through the handler because nothing is added
                // to that array here. A quote must have been saved before this route is called.
                const Json& p = guardados[0];
                Json items = Json::array();
                // Each sale item gets an id derived from its article, such as "item-art-1" for
                // art-1. The credit note test finds the form's row by that id, so changing the
                // pattern breaks it.
                for (const Json& l : p["items"])
                    items.push_back(
                        Json{{"id", "item-" + l["articulo_id"].get<std::string>()},
                             {"articulo", {{"id", l["articulo_id"]}, {"descripcion", l["articulo"]["descripcion"]}}},
                             {"cantidad", l["cantidad"]},
                             {"precio_unitario", l["precio_unitario"]},
                             {"subtotal", l["subtotal"]}});
                Json venta{{"id", "venta-1"},
                           {"numero", 1},
                           {"subtotal", p["subtotal"]},
                           {"descuento", p["descuento"]},
                           {"total", p["total"]},
                           {"forma_pago", cuerpo["forma_pago"]},
                           {"tipo_comprobante", cuerpo["tipo_comprobante"]},
                           {"estado", "completada"},
                           {"cliente", p["cliente"]},
                           {"created_at", "2025-03-04T15:30:00Z"},
                           {"items", items}};
                ventas.push_back(venta);
                // The stored quote changes along with the sale, so a later read of the list or of
                // pr-1 shows it converted and tied to venta-1.
                guardados[0]["estado"] = "convertido";
                guardados[0]["venta_id"] = "venta-1";
                return FakeResponse::json(201, venta);
            }));
        app.backend().on("GET", QStringLiteral("/ventas"),
                         [this](const FakeRequest&) { return FakeResponse::json(200, paginaCompleta(ventas)); });
        // Until a conversion has stored the sale there is nothing to show, hence the 404. Only the
        // first sale can be read through this route.
        app.backend().on("GET", QStringLiteral("/ventas/venta-1"), [this](const FakeRequest&) {
            return ventas.empty() ? FakeResponse::json(404, Json{{"message", "No existe"}})
                                  : FakeResponse::json(200, ventas[0]);
        });
        // A bare array and not the paged envelope of the other lists.
        app.backend().on("GET", QStringLiteral("/ventas/venta-1/notas-credito"),
                         [this](const FakeRequest&) { return FakeResponse::json(200, notas); });
        app.backend().on("POST", QStringLiteral("/ventas/venta-1/notas-credito"),
                         testing_support::unaVezPorId([this](const FakeRequest& r) {
                             const Json cuerpo = r.json();
                             Json items = Json::array();
                             qint64 total = 0;
                             for (const Json& l : cuerpo["items"]) {
                                 const qint64 cantidad = l["cantidad"].get<qint64>();
                                 // The unit price is fixed at that of art-1, so this route only
                                 // gives true amounts for notes on that article: returning 1 unit
                                 // totals 1250000, returning 2 totals 2500000. A test that credits
                                 // another article needs the price looked up.
                                 total += cantidad * 1250000;
                                 items.push_back(Json{{"venta_item_id", l["venta_item_id"]},
                                                      {"cantidad", cantidad},
                                                      {"precio_unitario", 1250000},
                                                      {"subtotal", cantidad * 1250000},
                                                      {"articulo", Json{{"descripcion", "Alimento balanceado 3 kg"}}}});
                             }
                             const qint64 numero = qint64(notas.size()) + 1;
                             Json nota{{"id", "nc-" + std::to_string(numero)},
                                       {"numero", numero},
                                       {"total", total},
                                       {"motivo", cuerpo["motivo"]},
                                       {"created_at", "2025-03-04T16:00:00Z"},
                                       {"venta", Json{{"numero", 1}}},
                                       {"items", items}};
                             notas.push_back(nota);
                             return FakeResponse::json(201, nota);
                         }));
    }
};

void prepararCatalogoYClientes(AppCompleta& app) {
    // Prices are whole numbers in hundredths: 1250000 is what the screens show as 12.500.
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().agregarArticulo(QStringLiteral("art-2"), QStringLiteral("Pipeta antipulgas"), 1000000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest& r) {
        // A request without "search" gives an empty text, which every description contains, so the
        // whole catalogue comes back. Case is ignored: "alimento" finds only art-1 and "pipeta"
        // only art-2, which makes the first result unambiguous for agregarArticulo.
        const QString busca = r.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
        Json data = Json::array();
        for (const Json& a : app.backend().articulos())
            if (QString::fromStdString(a["descripcion"].get<std::string>()).toLower().contains(busca))
                data.push_back(a);
        return FakeResponse::json(200, paginaCompleta(std::move(data)));
    });
    // The query is not looked at: any search answers with this one customer. Her own discount is
    // 0, so the 10 % in the first test can only be the one typed in the form.
    app.backend().on("GET", QStringLiteral("/clientes"), [](const FakeRequest&) {
        return FakeResponse::json(200, paginaCompleta(Json::parse(R"([{"id": "cli-7", "nombre": "Laura Benítez",
            "condicion_iva": "consumidor_final", "porcentaje_descuento": 0}])")));
    });
}

// Finds `texto` in the article search, takes the first result and answers its line dialog.
void agregarArticulo(AppCompleta& app, const QString& texto, const QString& cantidad, std::optional<QString> precio) {
    // Must run with the quote form on top and no dialog open. The function has to stay void,
    // because the ASSERT_ macros leave it with a plain return.
    app.escribir(QStringLiteral("buscarArticulo"), texto);
    app.enter(QStringLiteral("buscarArticulo"));
    ASSERT_TRUE(
        app.esperar([&] { return app.ventana()->findChild<PresupuestoLineaDialog*>() != nullptr && hayDialogo(app); }));
    app.escribir(QStringLiteral("cantidad"), cantidad);
    // Without a price the field is left untouched, and the form then sends the line without
    // "precio_unitario", so the backend applies the catalogue price.
    if (precio) app.escribir(QStringLiteral("precio"), *precio);
    app.tocar(QStringLiteral("confirmar"));
    // Waits for the dialog to go, so that what the caller types or taps next reaches the form and
    // not a dialog still closing.
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

// Signed in, with the catalogue, the customer and the quotes of the test backend.
class PresupuestosCompleto : public ::testing::Test {
protected:
    void SetUp() override {
        // Routes first, then the start, then the sign-in. If the sign-in fails fatally here, gtest
        // does not run the body of the test.
        prepararCatalogoYClientes(app);
        presupuestos.instalar(app);
        app.iniciar();
        ASSERT_NO_FATAL_FAILURE(ingresarTrasElPrimerCiclo(app));
    }

    // From the quotes page (empty), "Nuevo presupuesto" for Laura Benítez.
    PresupuestoFormScreen* nuevoParaLaura() {
        // Works only while no quote is saved, since it waits for the empty-list message; call it
        // once, at the start of a test. It returns nullptr on failure because the ASSERT_ macros
        // cannot be used in a function that returns a value.
        irA(app, QStringLiteral("Presupuestos"));
        if (!app.esperarPagina<PresupuestosListScreen>() ||
            !app.esperar([&] { return app.muestra(QStringLiteral("Todavía no hay presupuestos")); }))
            return nullptr;
        app.tocar(QStringLiteral("Nuevo presupuesto"));
        auto* form = app.esperarPagina<PresupuestoFormScreen>();
        // A failed assertion while choosing the customer does not change the pointer returned,
        // which is why the tests look at HasFatalFailure() besides checking for nullptr.
        if (form) elegirCliente(app, QStringLiteral("laura"));
        return form;
    }

    // "Convertir en venta" paid in cash on the quote shown: the sale's page.
    VentaDetailScreen* convertirEnEfectivo() {
        // Needs the detail of a quote on top, already loaded. A nullptr means that either the
        // dialog or the sale's page did not appear in time.
        app.tocar(QStringLiteral("Convertir en venta"));
        if (!app.esperar([&] { return hayDialogo(app); })) return nullptr;
        app.tocar(QStringLiteral("Efectivo"));
        app.tocar(QStringLiteral("Confirmar"));
        return app.esperarPagina<VentaDetailScreen>(8000);
    }

    PresupuestosDelBackend presupuestos;  // before the application, whose backend's routes use it to the end
    // Not started on construction: SetUp has to install the routes before it calls iniciar().
    AppCompleta app{{.iniciar = false}};
};

TEST_F(PresupuestosCompleto, unPresupuestoConClienteDosArticulosYDescuentoTerminaEnUnaVentaEnEfectivo) {
    ASSERT_NE(nuevoParaLaura(), nullptr);
    if (HasFatalFailure()) return;

    agregarArticulo(app, QStringLiteral("alimento"), QStringLiteral("2"), std::nullopt);
    // The price is typed as a person writes it, "9.500", and must reach the backend as 950000.
    agregarArticulo(app, QStringLiteral("pipeta"), QStringLiteral("1"), QStringLiteral("9.500"));
    app.escribir(QStringLiteral("descuento"), QStringLiteral("10"));
    // 2 x 12.500 + 9.500 = 34.500, less 10 %.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("$ 31.050")); }));
    app.tocar(QStringLiteral("guardar"));

    ASSERT_NE(app.esperarPagina<PresupuestoDetailScreen>(8000), nullptr);
    // Checked before indexing; more than one body would mean that a single tap made several
    // quotes.
    ASSERT_EQ(presupuestos.cuerpos.size(), 1);
    EXPECT_TRUE(testing_support::conIdPrimero(presupuestos.cuerpos[0]));
    // The "id" is checked apart and taken out, so the rest can be compared with a fixed text. Only
    // art-2 carries a price, and "dias_validez" and "observaciones" are what the form sends when
    // nobody touches them.
    EXPECT_EQ(testing_support::sinId(presupuestos.cuerpos[0]),
              Json::parse(R"({"cliente_id": "cli-7", "dias_validez": 15, "observaciones": null,
        "descuento_porcentaje": 10.0, "items": [{"articulo_id": "art-1", "cantidad": 2},
        {"articulo_id": "art-2", "cantidad": 1, "precio_unitario": 950000}]})")
                  .dump());
    // The detail shows what the backend priced; converted in cash, it gives way to the sale.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Presupuesto #1")); }));
    for (const char* t :
         {"Cliente: Laura Benítez", "Alimento balanceado 3 kg", "Pipeta antipulgas", "$ 34.500", "$ 31.050"})
        EXPECT_TRUE(app.muestra(QString::fromUtf8(t))) << t;
    auto* venta = convertirEnEfectivo();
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
    // The same 3105000 that the quote showed as "$ 31.050", here in the format of the sales rows.
    EXPECT_EQ(filasDeVentas(app, lista), QStringList{QStringLiteral("Venta #1 · $31050.00")});
}

// The backend takes the quote and its answer is lost: the form stays and tells the person to check the list;
// saving again from it is the same quote, and its detail opens. Its copy, whose answer is lost too, made again
// from the detail is the same copy. The backend holds the quote and one copy.
TEST_F(PresupuestosCompleto, unPresupuestoYSuCopiaCuyasRespuestasSePierdenQuedanUnaVezCadaUno) {
    auto* form = nuevoParaLaura();
    ASSERT_NE(form, nullptr);
    if (HasFatalFailure()) return;
    agregarArticulo(app, QStringLiteral("alimento"), QStringLiteral("2"), std::nullopt);

    // Set just before saving. The backend still runs its handler and stores the quote; only the
    // answer fails to arrive.
    app.backend().perderRespuestaDe(QStringLiteral("/presupuestos"));
    app.tocar(QStringLiteral("guardar"));
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 1 && !app.snack().isEmpty(); }));
    EXPECT_EQ(
        app.snack(),
        QStringLiteral("No sabemos si el presupuesto quedó registrado: revisá la lista antes de intentar de nuevo."));
    // The same form object must remain on top and be idle before the second tap: the retry is the
    // same quote only because this form sends the same "id" again.
    ASSERT_TRUE(app.esperar([&] { return app.tope<PresupuestoFormScreen>() == form && !form->ocupado(); }));
    app.tocar(QStringLiteral("guardar"));
    auto* detalle = app.esperarPagina<PresupuestoDetailScreen>(8000);
    ASSERT_NE(detalle, nullptr);
    EXPECT_EQ(detalle->presupuestoId(), QStringLiteral("pr-1"));
    EXPECT_EQ(presupuestos.guardados.size(), 1u);
    // Two requests went out, yet one quote is stored. The equal ids are what let the backend
    // recognise the second as a repeat.
    const auto creados = app.servidor().requestsTo("POST", QStringLiteral("/presupuestos"));
    ASSERT_EQ(creados.size(), 2);
    EXPECT_EQ(creados[1].json()["id"], creados[0].json()["id"]);

    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Presupuesto #1")); }));
    const QString duplicado = QStringLiteral("/presupuestos/pr-1/duplicar");
    app.backend().perderRespuestaDe(duplicado);
    app.tocar(QStringLiteral("accionDuplicar"));
    // The count runs through the whole test: 1 from the lost save, 2 with this lost copy.
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 2; }));
    ASSERT_TRUE(app.esperar([&] { return app.tope<PresupuestoDetailScreen>() == detalle && !detalle->ocupado(); }));
    app.tocar(QStringLiteral("accionDuplicar"));
    // The copy opens in a screen of the same type as the original's, so waiting for that type
    // alone would be met at once by the old detail; the id tells them apart. Being pr-2 and not
    // pr-3 also shows that the retry made no further copy.
    ASSERT_TRUE(app.esperar(
        [&] {
            auto* copia = app.tope<PresupuestoDetailScreen>();
            return copia && copia->presupuestoId() == QStringLiteral("pr-2");
        },
        8000));
    EXPECT_EQ(presupuestos.guardados.size(), 2u);
    const auto copias = app.servidor().requestsTo("POST", duplicado);
    ASSERT_EQ(copias.size(), 2);
    EXPECT_EQ(copias[1].json()["id"], copias[0].json()["id"]);
}

// The backend takes the credit note and its answer is lost: the form stays, tells the person to check the sale,
// and the sale's credit notes are read again. Generating it again from the form is the same note: the sale holds one.
TEST_F(PresupuestosCompleto, unaNotaDeCreditoCuyaRespuestaSePierdeGeneradaDeNuevoQuedaUnaSola) {
    ASSERT_NE(nuevoParaLaura(), nullptr);
    if (HasFatalFailure()) return;
    agregarArticulo(app, QStringLiteral("alimento"), QStringLiteral("2"), std::nullopt);
    app.tocar(QStringLiteral("guardar"));
    ASSERT_NE(app.esperarPagina<PresupuestoDetailScreen>(8000), nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Presupuesto #1")); }));
    auto* venta = convertirEnEfectivo();
    ASSERT_NE(venta, nullptr);

    const QString notasDeLaVenta = QStringLiteral("/ventas/venta-1/notas-credito");
    // The sale's first read of its credit notes must have been sent before going on, so that it is
    // not mistaken later for the read that follows the lost answer.
    ASSERT_TRUE(app.esperar([&] {
        auto* accion = venta->findChild<QToolButton*>(QStringLiteral("accionNotaCredito"));
        return accion && accion->isVisible() && !app.servidor().requestsTo("GET", notasDeLaVenta).isEmpty();
    }));
    app.tocar(QStringLiteral("accionNotaCredito"));
    auto* form = app.esperarPagina<NotaCreditoFormScreen>();
    ASSERT_NE(form, nullptr);
    // The rows are awaited, because the page can be on top before they exist; the next click uses
    // the row without checking it.
    ASSERT_TRUE(app.esperar([&] { return form->fila(QStringLiteral("item-art-1")) != nullptr; }));
    // One tap on "mas" takes the quantity to return from 0 to 1, out of the 2 units sold.
    QTest::mouseClick(form->fila(QStringLiteral("item-art-1"))->findChild<QToolButton*>(QStringLiteral("mas")),
                      Qt::LeftButton);
    app.escribir(QStringLiteral("motivo"), QStringLiteral("Bolsa rota"));
    // Pending events run before the reads are counted, so that going above `lecturas` points to a
    // read made after the lost answer.
    app.procesar();
    const auto lecturas = app.servidor().requestsTo("GET", notasDeLaVenta).size();

    app.backend().perderRespuestaDe(notasDeLaVenta);
    app.tocar(QStringLiteral("generar"));
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 1 && !app.snack().isEmpty(); }));
    EXPECT_EQ(app.snack(),
              QStringLiteral(
                  "No sabemos si la nota de crédito quedó registrada: revisá la venta antes de intentar de nuevo."));
    // The form stays open with the quantity as it was, so the second "generar" sends the same
    // return without the person filling it in again.
    EXPECT_EQ(app.tope<NotaCreditoFormScreen>(), form);
    EXPECT_TRUE(app.esperar([&] { return app.servidor().requestsTo("GET", notasDeLaVenta).size() > lecturas; }));
    ASSERT_TRUE(app.esperar([&] { return !form->ocupado(); }));
    EXPECT_EQ(form->cantidadADevolver(QStringLiteral("item-art-1")), 1);

    app.tocar(QStringLiteral("generar"));
    // The very sale page from which the form was opened must be on top again, not a new one for
    // the same sale.
    ASSERT_TRUE(app.esperar([&] { return app.tope<VentaDetailScreen>() == venta; }, 8000));
    EXPECT_EQ(presupuestos.notas.size(), 1u);
    const auto enviadas = app.servidor().requestsTo("POST", notasDeLaVenta);
    ASSERT_EQ(enviadas.size(), 2);
    // Same "id" in both requests, which is why the two taps on "generar" leave a single note.
    EXPECT_EQ(enviadas[1].json()["id"], enviadas[0].json()["id"]);
}

}  // namespace
