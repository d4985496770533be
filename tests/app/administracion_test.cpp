// The whole application, for the business's owner: a new business registered from the sign-in page, and every
// administration page reached as a person reaches it (the side menu, the profile, the staff list, the register).
#include "screens/arca/arca_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/comun/contrato_checkbox.h"
#include "screens/dispositivos/dispositivos_list_screen.h"
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/empleados_list_screen.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/perfil/perfil_screen.h"
#include "screens/register/register_screen.h"
#include "screens/reportes/reportes_screen.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>

namespace {

using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

// An ASSERT leaves just the function it stands in, so a null button is recorded as a fatal failure
// and the click is skipped, but the calling test still runs on to its next line. That early return
// is also why these helpers return void.
void clic(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Signs in through the login page and returns once the home page is up. The application must
// already be started. A timeout here doesn't stop the caller, whose next step then fails on its
// own.
void entrar(AppCompleta& app) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
}

// Looks the side menu up afresh under the page on top at the time of the call, so that page must
// contain one. It clicks and returns without waiting for navigation: follow each call with
// esperarPagina for the page expected.
void abrirSeccion(AppCompleta& app, const QString& seccion) {
    auto* menu = app.tope()->findChild<AppSidebar*>();
    ASSERT_NE(menu, nullptr);
    clic(menu->fila(seccion));
}

// What the administration pages read, answered as the backend would.
void rutasDeAdministracion(AppCompleta& app) {
    // Turns a fixed body into a route handler. The body is moved into the returned lambda, which
    // therefore owns it after this function has ended and gives the same 200 answer to every
    // request, whatever it asks.
    auto responde = [](Json cuerpo) {
        return [cuerpo = std::move(cuerpo)](const FakeRequest&) { return FakeResponse::json(200, cuerpo); };
    };
    app.backend().on("GET", QStringLiteral("/tenant/mercadopago/status"), responde(Json{{"connected", false}}));
    // The body is the JSON value null with status 200, not an error and not an empty object.
    app.backend().on("GET", QStringLiteral("/arca/configuracion"), responde(Json(nullptr)));
    // One employee is enough: the test later takes the first EmpleadoTile it finds, which is
    // unambiguous while the list has a single row. A second employee here would need a choice by
    // name there.
    app.backend().on("GET", QStringLiteral("/empleados"),
                     responde(Json::array({Json{{"id", "u-7"},
                                                {"name", "Lucía Paz"},
                                                {"email", "lucia@veterinariadelsol.com.ar"},
                                                {"status", "active"},
                                                {"roles", Json::array({Json{{"slug", "cajero"}}})},
                                                {"comision_porcentaje", 5},
                                                {"permissions", Json::array()}}})));
    // Same employee id as in the staff list, with figures that agree: 5 % of 150000 is 7500. The
    // test looks for the name and not for the amounts.
    app.backend().on("GET", QStringLiteral("/empleados/comisiones"),
                     responde(Json{{"desde", "2026-12-01"},
                                   {"hasta", "2026-12-31"},
                                   {"empleados", Json::array({Json{{"user_id", "u-7"},
                                                                   {"name", "Lucía Paz"},
                                                                   {"comision_porcentaje", 5},
                                                                   {"cantidad_ventas", 3},
                                                                   {"total_vendido", 150000},
                                                                   {"comision_calculada", 7500}}})}}));
    app.backend().on(
        "GET", QStringLiteral("/reportes/ventas-por-rubro"),
        responde(Json::array({Json{{"etiqueta", "Alimentos"}, {"cantidad", 4}, {"total_vendido", 820000}}})));
    app.backend().on("GET", QStringLiteral("/dispositivos"),
                     responde(Json::array({Json{{"id", "d-2"},
                                                {"nombre", "Consultorio"},
                                                {"primera_vez_at", "2025-03-01T12:00:00Z"},
                                                {"ultima_vez_at", "2025-03-02T12:00:00Z"},
                                                {"desactivado_at", nullptr},
                                                {"tiene_caja_abierta", false},
                                                {"caja_abierta", nullptr}}})));
}

// Fills in the registration form by typing, then checks three outcomes: the page reached, the
// single request sent to the backend, and the token stored on the device.
TEST(AppAdministracion, unNegocioNuevoSeRegistraDesdeElIngresoYEntraAlInicio) {
    AppCompleta app;
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.tocar(QStringLiteral("¿No tenés cuenta? Registrá tu negocio"));
    auto* registro = app.esperarPagina<RegisterScreen>();
    ASSERT_NE(registro, nullptr);

    const std::pair<const char*, const char*> datos[] = {{"nombre_comercio", "Veterinaria Sur"},
                                                         {"titular", "Martín Ríos"},
                                                         {"rubro", "veterinaria"},
                                                         {"direccion", "Belgrano 455"},
                                                         {"cuit", "20301234569"},
                                                         {"telefono_contacto", "11 4444 5555"},
                                                         {"name", "Martín"},
                                                         {"email", "martin@vetsur.com.ar"},
                                                         {"password", "Clave-Segura-1"},
                                                         {"password_confirmation", "Clave-Segura-1"}};
    // The names are plain ASCII, but the values hold accents: read as Latin-1, the two UTF-8 bytes
    // of the "í" in "Martín" would become two characters.
    for (const auto& [campo, texto] : datos) app.escribir(QString::fromLatin1(campo), QString::fromUtf8(texto));
    auto* condicion = registro->findChild<QComboBox*>(QStringLiteral("condicion_iva"));
    ASSERT_NE(condicion, nullptr);
    condicion->setFocus();
    QTest::keyClick(condicion, Qt::Key_Down);  // the first condition
    QCheckBox* contrato = registro->findChild<ContratoCheckbox*>()->casilla();
    contrato->setFocus();
    QTest::keyClick(contrato, Qt::Key_Space);
    // Space toggles the box, so this confirms it ended up checked and not cleared before the form
    // is sent.
    ASSERT_TRUE(contrato->isChecked());
    app.tocar(QStringLiteral("Crear negocio"));

    // The snack text goes into the failure message, so a registration that is turned down shows
    // what the application told the user.
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr) << app.snack().toStdString();
    // Home is the sole page on the stack: neither the sign-in nor the registration page is left
    // underneath to go back to.
    EXPECT_EQ(app.navegador()->depth(), 1);
    const auto registros = app.backend().operacionesA(QStringLiteral("/register"));
    // Must be an ASSERT: the lines below call first(), which needs a non-empty list. It also
    // catches a form sent twice.
    ASSERT_EQ(registros.size(), 1);
    EXPECT_EQ(registros.first().cuerpo["nombre_comercio"], "Veterinaria Sur");
    EXPECT_EQ(registros.first().cuerpo["email"], "martin@vetsur.com.ar");
    // Checks that some condition was sent, without tying the test to the value of the first
    // option.
    EXPECT_FALSE(registros.first().cuerpo["condicion_iva"].get<std::string>().empty());
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Veterinaria Sur")); }));
    EXPECT_TRUE(app.guardadoSeguro(QStringLiteral("auth_token")).has_value());
}

TEST(AppAdministracion, elDuenoLlegaALasPaginasDeSuPerfilDelPersonalDeLosReportesYDeLosDispositivos) {
    // Started by hand so that the routes are in place before the application can send its first
    // request.
    AppCompleta app({.iniciar = false});
    rutasDeAdministracion(app);
    app.iniciar();
    entrar(app);

    // Profile, and from it the electronic invoicing set-up.
    abrirSeccion(app, QStringLiteral("Perfil"));
    ASSERT_NE(app.esperarPagina<PerfilScreen>(), nullptr);
    app.tocar(QStringLiteral("Configurar factura electrónica"));
    ASSERT_NE(app.esperarPagina<ArcaScreen>(), nullptr);
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Datos fiscales")); }));
    app.tocar(QStringLiteral("Volver"));
    ASSERT_NE(app.esperarPagina<PerfilScreen>(), nullptr);

    // Staff: the list, a new employee, one's permissions and the commissions.
    abrirSeccion(app, QStringLiteral("Empleados"));
    auto* lista = app.esperarPagina<EmpleadosListScreen>();
    ASSERT_NE(lista, nullptr);
    // The row comes with the answer to GET /empleados, after the page itself, and the tile lookup
    // further down depends on it.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Lucía Paz")); }));
    app.tocar(QStringLiteral("Nuevo empleado"));
    ASSERT_NE(app.esperarPagina<EmpleadoFormScreen>(), nullptr);
    app.tocar(QStringLiteral("Volver"));
    ASSERT_NE(app.esperarPagina<EmpleadosListScreen>(), nullptr);

    // Uses the pointer taken before the form was opened, so it relies on the list page staying
    // alive beneath the pages opened over it.
    auto* fila = lista->findChild<EmpleadoTile*>();
    ASSERT_NE(fila, nullptr);
    QMenu* menu = fila->abrirMenu();
    ASSERT_NE(menu, nullptr);
    // Stays null if the menu offers no "Permisos", which the ASSERT after the loop reports.
    QAction* permisos = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Permisos")) permisos = a;
    ASSERT_NE(permisos, nullptr);
    // Return triggers the menu's active action, so the entry is chosen by its text and the test
    // doesn't depend on its position.
    menu->setActiveAction(permisos);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_NE(app.esperarPagina<EmpleadoPermisosScreen>(), nullptr);
    app.tocar(QStringLiteral("Volver"));
    ASSERT_NE(app.esperarPagina<EmpleadosListScreen>(), nullptr);

    app.tocar(QStringLiteral("Comisiones"));
    ASSERT_NE(app.esperarPagina<ComisionesScreen>(), nullptr);
    // The staff list shows the same name, so it is the page check above that proves the
    // commissions were reached.
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Lucía Paz")); }));

    // The month's reports.
    abrirSeccion(app, QStringLiteral("Reportes"));
    ASSERT_NE(app.esperarPagina<ReportesScreen>(), nullptr);
    // The label comes from the canned sales answer, so seeing it means the report was fetched and
    // drawn.
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Alimentos")); }));

    // The devices, from the owner's cash register.
    abrirSeccion(app, QStringLiteral("Caja"));
    ASSERT_NE(app.esperarPagina<CajaScreen>(), nullptr);
    app.tocar(QStringLiteral("Dispositivos"));
    ASSERT_NE(app.esperarPagina<DispositivosListScreen>(), nullptr);
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Consultorio")); }));
}

}  // namespace
