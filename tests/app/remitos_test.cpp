// The whole application as the owner hands goods over on a delivery note and charges them later: from the
// section menu to the notes, "+", an article found by typing with its quantity, "Generar remito" and its
// confirmation, the note in the list, its detail, "Convertir en venta" paid in cash, and the sale's page; and the
// note and its conversion tried again after their answers were lost, each made once.
#include "screens/comun/confirmacion_dialog.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/comun/convertir_en_venta_dialog.h"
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
#include "support/id_enviado.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

Json paginaDeRemitos(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The backend of the notes as a backend that honours the person's action: a note or a conversion whose "id" it took
// already is answered again, never made twice; converting a note converted already is refused.
struct BackendDeRemitos {
    explicit BackendDeRemitos(AppCompleta& app) {
        app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
        app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest&) {
            return FakeResponse::json(200, paginaDeRemitos(app.backend().articulos()));
        });
        auto remitos = this->remitos;
        auto ventas = this->ventas;
        app.backend().on("GET", QStringLiteral("/remitos"),
                         [remitos](const FakeRequest&) { return FakeResponse::json(200, paginaDeRemitos(*remitos)); });
        app.backend().on(
            "POST", QStringLiteral("/remitos"), testing_support::unaVezPorId([remitos](const FakeRequest& r) {
                const qint64 cantidad = r.json()["items"][0]["cantidad"].get<qint64>();
                const auto n = remitos->size() + 1;
                Json remito{{"id", QStringLiteral("r-%1").arg(n)},
                            {"numero", n},
                            {"total", cantidad * 1250000},
                            {"estado", "vigente"},
                            {"items", Json::array({Json{{"articulo", Json{{"descripcion", "Alimento balanceado 3 kg"}}},
                                                        {"cantidad", cantidad},
                                                        {"precio_unitario", 1250000},
                                                        {"subtotal", cantidad * 1250000}}})}};
                remitos->push_back(remito);
                return FakeResponse::json(201, remito);
            }));
        app.backend().on("GET", QStringLiteral("/remitos/r-1"),
                         [remitos](const FakeRequest&) { return FakeResponse::json(200, remitos->at(0)); });
        app.backend().on("POST", QStringLiteral("/remitos/r-1/convertir-venta"),
                         testing_support::unaVezPorId([remitos, ventas](const FakeRequest& r) {
                             Json& remito = (*remitos)[0];
                             if (remito["estado"] != "vigente")
                                 return FakeResponse::json(422, Json{{"message", "El remito ya fue convertido."}});
                             const auto n = ventas->size() + 40;
                             Json venta{{"id", QStringLiteral("v-%1").arg(n)},
                                        {"numero", n},
                                        {"total", remito["total"]},
                                        {"forma_pago", r.json()["forma_pago"]},
                                        {"tipo_comprobante", "X"},
                                        {"estado", "completada"},
                                        {"created_at", "2025-03-06T12:00:00Z"},
                                        {"items", Json::array()}};
                             ventas->push_back(venta);
                             remito["estado"] = "convertido";
                             remito["venta_id"] = venta["id"];
                             return FakeResponse::json(201, venta);
                         }));
        app.backend().onPrefix("GET", QStringLiteral("/ventas/v-"), [ventas](const FakeRequest& r) {
            if (r.path.endsWith(QStringLiteral("/notas-credito"))) return FakeResponse::json(200, Json::array());
            for (const Json& v : *ventas)
                if (r.path == QStringLiteral("/ventas/") + QString::fromStdString(v["id"].get<std::string>()))
                    return FakeResponse::json(200, v);
            return FakeResponse::json(404, Json{{"message", "No existe"}});
        });
    }
    std::shared_ptr<Json> remitos = std::make_shared<Json>(Json::array());
    std::shared_ptr<Json> ventas = std::make_shared<Json>(Json::array());
};

// "Generar remito" and its confirmation.
void generar(AppCompleta& app) {
    app.tocar(QStringLiteral("generar"));
    ConfirmacionDialog* confirmacion = nullptr;
    ASSERT_TRUE(
        app.esperar([&] { return (confirmacion = app.ventana()->findChild<ConfirmacionDialog*>()) != nullptr; }));
    QTest::mouseClick(confirmacion->botonConfirmar(), Qt::LeftButton);
}

// "Convertir en venta", the method `codigo`, "Confirmar".
void convertir(AppCompleta& app, RemitoDetailScreen* detalle, const QString& codigo) {
    ASSERT_TRUE(app.esperar([&] { return detalle->botonConvertir() != nullptr && !detalle->ocupado(); }));
    QTest::mouseClick(detalle->botonConvertir(), Qt::LeftButton);
    ConvertirEnVentaDialog* conversion = nullptr;
    ASSERT_TRUE(
        app.esperar([&] { return (conversion = app.ventana()->findChild<ConvertirEnVentaDialog*>()) != nullptr; }));
    for (QAbstractButton* b : conversion->selector()->botones())
        if (b->property("codigo").toString() == codigo) QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(conversion->botonConfirmar(), Qt::LeftButton);
}

// Signed in, from the notes page (empty), "+" and two units of the article found by typing; not generated yet.
void unRemitoDeDosUnidades(AppCompleta& app, RemitosListScreen*& lista, RemitoFormScreen*& form) {
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Remitos")), Qt::LeftButton);
    lista = app.esperarPagina<RemitosListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return lista->vacia(); }));
    QTest::mouseClick(lista->botonAgregar(), Qt::LeftButton);
    form = app.esperarPagina<RemitoFormScreen>();
    ASSERT_NE(form, nullptr);
    app.escribir(QStringLiteral("buscarArticulo"), QStringLiteral("alimento"));
    app.enter(QStringLiteral("buscarArticulo"));
    ItemCantidadDialog* cantidad = nullptr;
    ASSERT_TRUE(
        app.esperar([&] { return (cantidad = app.ventana()->findChild<ItemCantidadDialog*>()) != nullptr; }, 8000));
    cantidad->campoCantidad()->setText(QStringLiteral("2"));
    QTest::mouseClick(cantidad->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return form->lineas().size() == 1; }));
}

// Signed in, the note form with two units of the article, over the notes page.
class RemitosCompleto : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(unRemitoDeDosUnidades(app, lista, form)); }

    AppCompleta app{{.iniciar = false}};
    BackendDeRemitos backend{app};
    RemitosListScreen* lista = nullptr;
    RemitoFormScreen* form = nullptr;
};

TEST_F(RemitosCompleto, GenerarUnRemitoYConvertirloEnVenta) {
    EXPECT_TRUE(app.muestra(QStringLiteral("$25000.00")));

    ASSERT_NO_FATAL_FAILURE(generar(app));
    ASSERT_TRUE(
        app.esperar([&] { return app.tope<RemitosListScreen>() == lista && lista->filas().size() == 1; }, 8000));
    const Json enviado = app.servidor().requestsTo("POST", QStringLiteral("/remitos")).at(0).json();
    EXPECT_TRUE(testing_support::conIdPrimero(enviado));
    EXPECT_EQ(testing_support::sinId(enviado),
              Json({{"items", Json::array({Json{{"articulo_id", "art-1"}, {"cantidad", 2}}})}}).dump());

    QTest::mouseClick(lista->filas().first(), Qt::LeftButton);
    auto* detalle = app.esperarPagina<RemitoDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    ASSERT_NO_FATAL_FAILURE(convertir(app, detalle, QStringLiteral("efectivo")));
    auto* vendida = app.esperarPagina<VentaDetailScreen>(8000);
    ASSERT_NE(vendida, nullptr);
    EXPECT_EQ(vendida->ventaId(), QStringLiteral("v-40"));
    const Json cuerpo = app.servidor().requestsTo("POST", QStringLiteral("/remitos/r-1/convertir-venta")).at(0).json();
    EXPECT_EQ(cuerpo["forma_pago"], "efectivo");
    EXPECT_EQ(cuerpo["tipo_comprobante"], "X");

    // Back from the sale, the list shows the note converted.
    app.navegador()->pop();
    ASSERT_TRUE(app.esperar(
        [&] {
            return app.tope<RemitosListScreen>() == lista && lista->filas().size() == 1 &&
                   lista->filas().first()->estado()->text() == QStringLiteral("Convertido");
        },
        8000));
}

// A note whose answer is lost, generated again from the same form, is one note. Its conversion's answer is lost
// too: the note is read again, shows the conversion, and offers no second one.
TEST_F(RemitosCompleto, LoQueSeReintentaTrasUnaRespuestaPerdidaQuedaUnaSolaVez) {
    app.backend().perderRespuestaDe(QStringLiteral("/remitos"));
    ASSERT_NO_FATAL_FAILURE(generar(app));
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 1 && !app.snack().isEmpty(); }));
    EXPECT_EQ(app.snack(),
              QStringLiteral("No sabemos si el remito quedó registrado: revisá la lista antes de intentar de nuevo."));
    ASSERT_TRUE(app.esperar([&] { return app.tope<RemitoFormScreen>() == form && !form->ocupado(); }));
    ASSERT_NO_FATAL_FAILURE(generar(app));
    ASSERT_TRUE(
        app.esperar([&] { return app.tope<RemitosListScreen>() == lista && lista->filas().size() == 1; }, 8000));
    EXPECT_EQ(backend.remitos->size(), 1u);

    QTest::mouseClick(lista->filas().first(), Qt::LeftButton);
    auto* detalle = app.esperarPagina<RemitoDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    app.backend().perderRespuestaDe(QStringLiteral("/remitos/r-1/convertir-venta"));
    ASSERT_NO_FATAL_FAILURE(convertir(app, detalle, QStringLiteral("efectivo")));
    const QString incierta =
        QStringLiteral("No sabemos si la venta quedó registrada: revisá la lista antes de intentar de nuevo.");
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 2 && app.snack() == incierta; }));
    EXPECT_EQ(app.tope<RemitoDetailScreen>(), detalle);
    // The note read again shows the conversion: the person does not convert it again.
    ASSERT_TRUE(app.esperar([&] { return detalle->botonConvertir() == nullptr; }, 8000));
    EXPECT_EQ(backend.ventas->size(), 1u);
}

}  // namespace
