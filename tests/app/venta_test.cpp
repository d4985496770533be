// The whole application at the counter, as a cashier sells: the article found by typing, twice, a customer
// picked from the search (online), cash with change, the result dialog; then the same sale with the backend
// unreachable, saved on the device and delivered once, with its lines, when the backend answers again.
#include "providers/sync_providers.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/pos/cart_list.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/pos/point_charge_dialog.h"
#include "screens/pos/pos_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "core/widgets/dialog_host.h"

#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

using app_test::elegirCliente;
using app_test::hayDialogo;
using app_test::ingresarTrasElPrimerCiclo;
using app_test::irA;
using app_test::venderArticulo;
using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

Json pagina(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The catalogue search and the customers of the test backend.
void prepararBackend(AppCompleta& app) {
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000,
                                  QStringLiteral("7790001000017"));
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest& r) {
        const QString busca = r.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
        Json data = Json::array();
        for (const Json& a : app.backend().articulos())
            if (QString::fromStdString(a["descripcion"].get<std::string>()).toLower().contains(busca))
                data.push_back(a);
        return FakeResponse::json(200, pagina(std::move(data)));
    });
    app.backend().on("GET", QStringLiteral("/clientes"), [](const FakeRequest&) {
        return FakeResponse::json(200, pagina(Json::parse(R"([{"id": "cli-7", "nombre": "Laura Benítez",
            "condicion_iva": "consumidor_final", "dni_cuit": "28123456"}])")));
    });
}

void entrarAlPuntoDeVenta(AppCompleta& app) {
    // The first cycle copies the catalogue to the device before the counter opens.
    ASSERT_NO_FATAL_FAILURE(ingresarTrasElPrimerCiclo(app));
    irA(app, QStringLiteral("Nueva Venta"));
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);
}

void venderEnEfectivo(AppCompleta& app, bool conCliente) {
    for (int i = 0; i < 2; ++i) {  // the same article twice: two units
        ASSERT_NO_FATAL_FAILURE(venderArticulo(app, QStringLiteral("alimento")));
    }
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Alimento balanceado 3 kg")); }));

    if (conCliente) {  // the customer search needs the backend
        ASSERT_NO_FATAL_FAILURE(elegirCliente(app, QStringLiteral("laura")));
    }

    app.tocar(QStringLiteral("cobrar"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app) && app.buscar(QStringLiteral("pagado")); }));
    app.escribir(QStringLiteral("pagado"), QStringLiteral("30000"));
    app.tocar(QStringLiteral("confirmar"));
}

TEST(AppVenta, venderEnEfectivoConElBackend) {
    AppCompleta app({.iniciar = false});
    prepararBackend(app);
    app.iniciar();
    entrarAlPuntoDeVenta(app);
    venderEnEfectivo(app, true);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("¡Venta registrada!")); }, 8000));

    const auto ventas = app.backend().operacionesA(QStringLiteral("/ventas"));
    ASSERT_EQ(ventas.size(), 1);
    const Json& cuerpo = ventas.first().cuerpo;
    EXPECT_EQ(cuerpo["cliente_id"], "cli-7");
    EXPECT_EQ(cuerpo["forma_pago"], "efectivo");
    ASSERT_EQ(cuerpo["items"].size(), 1u);
    EXPECT_EQ(cuerpo["items"][0]["articulo_id"], "art-1");
    EXPECT_EQ(cuerpo["items"][0]["cantidad"], 2);
    app.tocar(QStringLiteral("nuevaVenta"));
    EXPECT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

TEST(AppVenta, sinBackendLaVentaQuedaEnElEquipoYSeEntregaUnaVez) {
    AppCompleta app({.iniciar = false});
    prepararBackend(app);
    app.iniciar();
    entrarAlPuntoDeVenta(app);
    app.backend().setAlcanzable(false);
    venderEnEfectivo(app, false);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Venta guardada sin conexión")); }, 8000));
    EXPECT_TRUE(app.backend().operacionesA(QStringLiteral("/ventas")).isEmpty());
    app.tocar(QStringLiteral("nuevaVenta"));

    app.backend().setAlcanzable(true);
    app.setConexionDelEquipo(false);
    app.setConexionDelEquipo(true);
    ASSERT_TRUE(app.esperar([&] { return app.backend().operacionesA(QStringLiteral("/ventas")).size() == 1; }, 15000));
    // Nothing is left pending on the device, and nothing is sent again.
    ASSERT_TRUE(app.esperar(
        [&] {
            const auto pendientes = app.contenedor().read(operacionesPendientesCountProvider);
            return pendientes.hasValue() && *pendientes.valueOrNull() == 0;
        },
        15000));
    app.procesar();
    const auto ventas = app.backend().operacionesA(QStringLiteral("/ventas"));
    ASSERT_EQ(ventas.size(), 1);
    const Json& cuerpo = ventas.first().cuerpo;
    EXPECT_TRUE(cuerpo.contains("id"));
    EXPECT_TRUE(cuerpo.contains("ocurrida_en"));
    ASSERT_EQ(cuerpo["items"].size(), 1u);
    EXPECT_EQ(cuerpo["items"][0]["cantidad"], 2);
    EXPECT_EQ(app.backend().ventas().size(), 1u);
}

// A card charged on the Point whose sale the backend refused does not outlive the session: signing out says so
// and empties the cart, and the next session starts with nothing of it.
TEST(AppVenta, cerrarSesionDescartaUnCobroAprobadoQueNoQuedoEnUnaVenta) {
    AppCompleta app({.iniciar = false});
    prepararBackend(app);
    app.backend().on("GET", QStringLiteral("/tenant/mercadopago/status"), [](const FakeRequest&) {
        return FakeResponse::json(200, Json{{"connected", true}});
    });
    app.backend().on("POST", QStringLiteral("/ventas"),
                     [](const FakeRequest&) { return FakeResponse::json(500, Json::object()); });
    app.iniciar();
    entrarAlPuntoDeVenta(app);
    app.escribir(QStringLiteral("buscarArticulo"), QStringLiteral("alimento"));
    app.enter(QStringLiteral("buscarArticulo"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Alimento balanceado 3 kg")); }));
    app.tocar(QStringLiteral("Tarjeta"));
    ASSERT_TRUE(app.esperar([&] { return app.tope<PosScreen>()->formaPago() == QStringLiteral("tarjeta"); }));
    app.tocar(QStringLiteral("cobrar"));
    PointChargeDialog* point = nullptr;
    ASSERT_TRUE(app.esperar([&] { return (point = app.ventana()->findChild<PointChargeDialog*>()) != nullptr; }));
    point->cerrar(QStringLiteral("pi-9"));  // the terminal approved the charge
    ASSERT_TRUE(app.esperar([&] { return app.snack() == PosScreen::kNoSeRegistro; }, 8000));

    app.tocar(QStringLiteral("cerrarSesion"));
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    EXPECT_EQ(app.snack(),
              QStringLiteral("Se descartó un cobro aprobado en Point que no quedó registrado en una venta: pi-9"));

    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    irA(app, QStringLiteral("Nueva Venta"));
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);
    EXPECT_TRUE(app.tope<PosScreen>()->carrito()->items().isEmpty());
    EXPECT_FALSE(app.boton(QStringLiteral("cobrar"))->isEnabled());
}

}  // namespace
