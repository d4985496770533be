// The whole application at the cash register, as a cashier works it: open, move and close the register of this
// device with the backend answering, and the same with the backend unreachable, the queue delivered at the next
// cycle once and in order.
#include "screens/caja/caja_screen.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/shell/app_sidebar.h"
#include "screens/shell/sidebar_tile.h"
#include "core/widgets/dialog_host.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

namespace {

using testing_support::AppCompleta;

void entrarALaCaja(AppCompleta& app) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    // The first cycle ends before the register is worked, so the test knows which cycle delivers what.
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    auto* menu = app.tope()->findChild<AppSidebar*>();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu->fila(QStringLiteral("Caja")), Qt::LeftButton);
    ASSERT_NE(app.esperarPagina<CajaScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("abrirCaja")) != nullptr; }));
}

bool dialogoAbierto(AppCompleta& app) { return app.ventana()->dialogos()->abiertos(); }

// Opens with 5.000, takes 1.500 out for change, closes counting 3.500.
void trabajarLaCaja(AppCompleta& app) {
    app.tocar(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(app.esperar([&] { return dialogoAbierto(app); }));
    app.escribir(QStringLiteral("monto"), QStringLiteral("5000"));
    app.tocar(QStringLiteral("abrir"));
    ASSERT_TRUE(app.esperar([&] { return !dialogoAbierto(app) && app.buscar(QStringLiteral("cerrarCaja")); }));

    app.tocar(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(app.esperar([&] { return dialogoAbierto(app); }));
    app.tocar(QStringLiteral("retiro"));
    app.escribir(QStringLiteral("monto"), QStringLiteral("1500"));
    app.escribir(QStringLiteral("motivo"), QStringLiteral("Cambio para el mostrador"));
    app.tocar(QStringLiteral("confirmar"));
    ASSERT_TRUE(app.esperar([&] { return !dialogoAbierto(app); }));
    // Busy until the movement is recorded.
    ASSERT_TRUE(app.esperar([&] {
        auto* b = app.boton(QStringLiteral("cerrarCaja"));
        return b && b->isEnabled();
    }));

    app.tocar(QStringLiteral("cerrarCaja"));
    ASSERT_TRUE(app.esperar([&] { return dialogoAbierto(app); }));
    app.escribir(QStringLiteral("monto"), QStringLiteral("3500"));
    app.tocar(QStringLiteral("cerrar"));
}

TEST(AppCaja, abrirMoverYCerrarConElBackend) {
    AppCompleta app;
    entrarALaCaja(app);
    trabajarLaCaja(app);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Caja cerrada")); }));
    app.tocar(QStringLiteral("Aceptar"));

    const auto abrir = app.backend().operacionesA(QStringLiteral("/caja/abrir"));
    const auto mover = app.backend().operacionesA(QStringLiteral("/caja/movimiento"));
    const auto cerrar = app.backend().operacionesA(QStringLiteral("/caja/cerrar"));
    ASSERT_EQ(abrir.size(), 1);
    ASSERT_EQ(mover.size(), 1);
    ASSERT_EQ(cerrar.size(), 1);
    EXPECT_EQ(abrir.first().cuerpo["monto_inicial"], 500000);
    EXPECT_EQ(mover.first().cuerpo["monto"], 150000);
    EXPECT_EQ(mover.first().cuerpo["tipo"], "retiro");
    EXPECT_EQ(cerrar.first().cuerpo["monto_final_declarado"], 350000);
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("abrirCaja")) != nullptr; }));  // closed again
}

TEST(AppCaja, sinBackendLaCajaSeTrabajaYSeEntregaUnaVezEnOrden) {
    AppCompleta app;
    entrarALaCaja(app);
    app.backend().setAlcanzable(false);
    trabajarLaCaja(app);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Caja cerrada sin conexión")); }));
    app.tocar(QStringLiteral("Aceptar"));
    EXPECT_TRUE(app.backend().operaciones().isEmpty());

    // The connection comes back: the next cycle replays the queue.
    app.backend().setAlcanzable(true);
    app.setConexionDelEquipo(false);
    app.setConexionDelEquipo(true);
    ASSERT_TRUE(app.esperar([&] { return app.backend().operacionesA(QStringLiteral("/caja/cerrar")).size() == 1; }, 15000));
    app.procesar();

    QStringList rutas;
    for (const auto& op : app.backend().operaciones())
        if (op.ruta.startsWith(QStringLiteral("/caja/"))) rutas << op.ruta;
    EXPECT_EQ(rutas, (QStringList{QStringLiteral("/caja/abrir"), QStringLiteral("/caja/movimiento"),
                                  QStringLiteral("/caja/cerrar")}));
    const auto abrir = app.backend().operacionesA(QStringLiteral("/caja/abrir"));
    ASSERT_EQ(abrir.size(), 1);
    EXPECT_EQ(abrir.first().cuerpo["monto_inicial"], 500000);
    EXPECT_TRUE(abrir.first().cuerpo.contains("ocurrida_en"));  // the time it happened, not the time it arrived
}

}  // namespace
