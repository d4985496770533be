// The whole application, moving around as a person does: the home page with its top bar and day summary, every
// section from the side menu and from the shortcuts, and signing out from a section page.
#include "screens/home/acceso_seccion.h"
#include "screens/home/home_screen.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/home_top_bar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/comun/marco/sync_status_indicator.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

namespace {

using testing_support::AppCompleta;

// Each text serves as menu label, shortcut label and page title. The order counts too, because the
// tests compare whole lists.
const QStringList kSeccionesDelDueno = {
    QStringLiteral("Nueva Venta"),  QStringLiteral("Pacientes"), QStringLiteral("Vacunas"),
    QStringLiteral("Artículos"),    QStringLiteral("Clientes"),  QStringLiteral("Ventas"),
    QStringLiteral("Caja"),         QStringLiteral("Perfil"),    QStringLiteral("Empleados"),
    QStringLiteral("Proveedores"),  QStringLiteral("Compras"),   QStringLiteral("Reportes"),
    QStringLiteral("Presupuestos"), QStringLiteral("Remitos"),   QStringLiteral("Notas de crédito"),
};
// Expected both in the menu and among the shortcuts, in the same relative order as the owner's
// list.
const QStringList kSeccionesDelCajero = {QStringLiteral("Pacientes"), QStringLiteral("Artículos"),
                                         QStringLiteral("Clientes"), QStringLiteral("Caja"),
                                         QStringLiteral("Proveedores")};

// A failed ASSERT returns from this helper only; the calling test records the failure but carries
// on with its next line.
void entrar(AppCompleta& app) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
}

// Finds the first T at any depth below the page. The result is null both for a null page and when
// there is no such widget, so callers check it where a miss is possible.
template <typename T>
T* en(QWidget* pagina) {
    return pagina ? pagina->findChild<T*>() : nullptr;
}

QStringList etiquetas(const QList<SidebarTile*>& filas) {
    QStringList r;
    for (const auto* f : filas) r << f->etiqueta();
    return r;
}

// The labels follow the order of the widget tree, not the position on screen, so the comparisons
// depend on the order in which the shortcuts sit under their parents.
QStringList accesos(QWidget* inicio) {
    QStringList r;
    for (const auto* a : inicio->findChildren<AccesoSeccion*>()) r << a->etiqueta();
    return r;
}

// Takes any button: a menu row, a shortcut or a tool button. A lookup that found nothing arrives
// here as null and fails the test instead of crashing it.
void clic(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The title band of the page on top (empty when the page has no section frame).
QString tituloDelTope(AppCompleta& app) {
    const auto* marco = en<AppScaffold>(app.tope());
    return marco ? marco->titulo() : QString();
}

TEST(AppNavegacion, elInicioMuestraLaBarraElResumenYSigueLaSincronizacion) {
    AppCompleta app;
    entrar(app);
    QWidget* inicio = app.tope();
    ASSERT_NE(en<HomeTopBar>(inicio), nullptr);
    EXPECT_TRUE(en<HomeTopBar>(inicio)->isVisible());
    ASSERT_NE(en<ResumenDelDia>(inicio), nullptr);
    // The cash state appears only after loading, hence the wait.
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Caja cerrada")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Vendido hoy")));

    // The indicator starts the first cycle and follows it to its end.
    auto* sync = en<SyncStatusIndicator>(inicio);
    ASSERT_NE(sync, nullptr);
    // Seeing the pull request first shows that a cycle really ran; the tooltip is then polled,
    // because the cycle ends some time after its request. If it never reaches "Sincronizado", the
    // last tooltip is printed.
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    EXPECT_TRUE(app.esperar([&] { return sync->toolTip() == QStringLiteral("Sincronizado"); }))
        << sync->toolTip().toStdString();
}

TEST(AppNavegacion, elDuenoAbreCadaSeccionDesdeElMenuLateral) {
    AppCompleta app;
    entrar(app);
    const auto* menu = en<AppSidebar>(app.tope());
    ASSERT_NE(menu, nullptr);
    // "Inicio" exists only as a menu row, so it is added in front here and is absent from the
    // shared list.
    EXPECT_EQ(etiquetas(menu->filas()), QStringList{QStringLiteral("Inicio")} + kSeccionesDelDueno);

    for (const QString& seccion : kSeccionesDelDueno) {
        SCOPED_TRACE(seccion.toStdString());
        // Looked up again on every pass: each click replaces the page, and the menu found earlier
        // belongs to the page that was replaced.
        auto* lateral = en<AppSidebar>(app.tope());
        ASSERT_NE(lateral, nullptr);
        clic(lateral->fila(seccion));
        // The title doubles as the signal that the new page has arrived; on a timeout the message
        // shows which title was there instead.
        ASSERT_TRUE(app.esperar([&] { return tituloDelTope(app) == seccion; })) << tituloDelTope(app).toStdString();
        EXPECT_EQ(app.navegador()->depth(), 1);  // the menu swaps the page, it does not stack one
        EXPECT_EQ(en<AppSidebar>(app.tope())->seccion().has_value(), true);
    }
    clic(en<AppSidebar>(app.tope())->fila(QStringLiteral("Inicio")));
    EXPECT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    EXPECT_EQ(app.navegador()->depth(), 1);
}

TEST(AppNavegacion, losAccesosDelInicioAbrenSuPaginaYVolverRegresa) {
    AppCompleta app;
    entrar(app);
    // Works on a copy, leaving the shared list of 15 sections intact; 14 remain after the removal.
    QStringList esperados = kSeccionesDelDueno;
    esperados.removeAll(QStringLiteral("Nueva Venta"));  // the day summary has its own new-sale button
    EXPECT_EQ(accesos(app.tope()), esperados);

    for (const QString& seccion : esperados) {
        SCOPED_TRACE(seccion.toStdString());
        AccesoSeccion* acceso = nullptr;
        // Searched on the current home page in each round. If no label matches, the pointer stays
        // null and clic() reports it.
        for (auto* a : app.tope()->findChildren<AccesoSeccion*>())
            if (a->etiqueta() == seccion) acceso = a;
        clic(acceso);
        ASSERT_TRUE(app.esperar([&] { return tituloDelTope(app) == seccion; })) << tituloDelTope(app).toStdString();
        EXPECT_EQ(app.navegador()->depth(), 2);  // pushed on top of the home page
        // Going back must bring the depth from 2 to 1 before the next round, since the shortcuts
        // are looked up on the home page.
        clic(en<AppScaffold>(app.tope())->botonVolver());
        ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
        EXPECT_EQ(app.navegador()->depth(), 1);
    }
}

TEST(AppNavegacion, unCajeroSinPermisosVeCincoSecciones) {
    AppCompleta app({.iniciar = false});
    // The role has to change before the application starts and signs in, so that the session is
    // built with it. The cashier is given a slug and a name but no permissions.
    app.backend().cuenta().usuario["roles"] = Json::parse(R"([{"slug": "cajero", "name": "Cajero"}])");
    app.iniciar();
    entrar(app);
    EXPECT_EQ(etiquetas(en<AppSidebar>(app.tope())->filas()),
              QStringList{QStringLiteral("Inicio")} + kSeccionesDelCajero);
    // The shortcuts match the same five sections as the menu, without "Inicio".
    EXPECT_EQ(accesos(app.tope()), kSeccionesDelCajero);
    EXPECT_FALSE(app.muestra(QStringLiteral("Vendido hoy")));  // no "consultar_ventas"
}

TEST(AppNavegacion, cerrarSesionDesdeUnaSeccionVuelveAlIngreso) {
    AppCompleta app;
    entrar(app);
    clic(en<AppSidebar>(app.tope())->fila(QStringLiteral("Clientes")));
    // Without this wait the sign-out could start from the home page and the test would not cover
    // leaving a section.
    ASSERT_TRUE(app.esperar([&] { return tituloDelTope(app) == QStringLiteral("Clientes"); }));

    // The button is recognised by its tooltip among the tool buttons of the bar; if none has it,
    // clic() fails on the null.
    QToolButton* salir = nullptr;
    for (auto* b : en<HomeTopBar>(app.tope())->findChildren<QToolButton*>())
        if (b->toolTip() == QStringLiteral("Cerrar sesión")) salir = b;
    clic(salir);
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    // Depth 1 means that the sign-in page is alone on the stack, with no section left under it to
    // go back to.
    EXPECT_EQ(app.navegador()->depth(), 1);
    EXPECT_EQ(app.servidor().requestsTo("POST", QStringLiteral("/logout")).size(), 1);
    // The saved token must be gone altogether: nullopt is no entry, which differs from an empty
    // text.
    EXPECT_EQ(app.guardadoSeguro(QStringLiteral("auth_token")), std::nullopt);
}

}  // namespace
