// The whole application at the cash register, as a cashier works it: open, move and close the register of this
// device with the backend answering, and the same with the backend unreachable, the queue delivered at the next
// cycle once and in order; a day whose answers get lost after the backend did the work, each record made once; and
// a closing whose answer cannot be read, tried again with another amount.
#include "core/offline/app_database_provider.h"
#include "screens/caja/caja_screen.h"
#include "screens/home/home_screen.h"
#include "screens/comun/marco/sync_status_indicator.h"
#include "screens/login/login_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "core/widgets/dialog_host.h"

#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

using app_test::hayDialogo;
using app_test::irA;
using testing_support::AppCompleta;

void entrarALaCaja(AppCompleta& app) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    // The first cycle ends before the register is worked, so the test knows which cycle delivers what.
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    irA(app, QStringLiteral("Caja"));
    ASSERT_NE(app.esperarPagina<CajaScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("abrirCaja")) != nullptr; }));
}

// Opens with 5.000, takes 1.500 out for change, closes counting 3.500.
void abrirLaCaja(AppCompleta& app) {
    app.tocar(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.escribir(QStringLiteral("monto"), QStringLiteral("5000"));
    app.tocar(QStringLiteral("abrir"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app) && app.buscar(QStringLiteral("cerrarCaja")); }));
}

void retirarDeLaCaja(AppCompleta& app) {
    app.tocar(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.tocar(QStringLiteral("retiro"));
    app.escribir(QStringLiteral("monto"), QStringLiteral("1500"));
    app.escribir(QStringLiteral("motivo"), QStringLiteral("Cambio para el mostrador"));
    app.tocar(QStringLiteral("confirmar"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
    // Busy until the movement is recorded.
    ASSERT_TRUE(app.esperar([&] {
        auto* b = app.boton(QStringLiteral("cerrarCaja"));
        return b && b->isEnabled();
    }));
}

void cerrarLaCaja(AppCompleta& app) {
    app.tocar(QStringLiteral("cerrarCaja"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.escribir(QStringLiteral("monto"), QStringLiteral("3500"));
    app.tocar(QStringLiteral("cerrar"));
}

void trabajarLaCaja(AppCompleta& app) {
    abrirLaCaja(app);
    retirarDeLaCaja(app);
    cerrarLaCaja(app);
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
    ASSERT_TRUE(
        app.esperar([&] { return app.backend().operacionesA(QStringLiteral("/caja/cerrar")).size() == 1; }, 15000));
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

// At the counter, the customer selector's "Nuevo cliente": the customer is created and becomes the sale's.
void crearClienteEnElMostrador(AppCompleta& app, const QString& nombre) {
    irA(app, QStringLiteral("Nueva Venta"));
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);
    QTest::mouseClick(app.campo(QStringLiteral("campoCliente")), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return app.boton(QStringLiteral("nuevoCliente")) != nullptr; }));
    app.tocar(QStringLiteral("nuevoCliente"));
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("NuevoClienteDialog")) != nullptr; }));
    app.escribir(QStringLiteral("nombre"), nombre);
    app.escribir(QStringLiteral("telefono"), QStringLiteral("351 555 0101"));
    app.tocar(QStringLiteral("guardar"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
    EXPECT_EQ(app.campo(QStringLiteral("campoCliente"))->text(), nombre);
}

QList<OperacionesPendiente> colaDelEquipo(AppCompleta& app) {
    return testing_support::esperar(app.contenedor().read(appDatabaseProvider).operacionesPendientes().select());
}

// The backend does the withdrawal, the new customer and the closing, and each answer is lost on the way back:
// the device keeps each one queued with the id of its action, and the cycles deliver them without a second
// record, the closing applied once with the amount counted.
TEST(AppCaja, lasRespuestasPerdidasNoDuplicanNadaYLaColaQuedaVacia) {
    AppCompleta app;
    auto& backend = app.backend();
    entrarALaCaja(app);
    abrirLaCaja(app);
    ASSERT_EQ(backend.cajas().size(), 1u);

    backend.perderRespuestaDe(QStringLiteral("/caja/movimiento"));
    retirarDeLaCaja(app);
    backend.perderRespuestaDe(QStringLiteral("/clientes"));
    crearClienteEnElMostrador(app, QStringLiteral("Laura Benítez"));
    irA(app, QStringLiteral("Caja"));
    ASSERT_NE(app.esperarPagina<CajaScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("cerrarCaja")) != nullptr; }));
    backend.perderRespuestaDe(QStringLiteral("/caja/cerrar"));
    cerrarLaCaja(app);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Caja cerrada sin conexión")); }));
    app.tocar(QStringLiteral("Aceptar"));
    // The backend did all three; the device heard of none and queued each.
    ASSERT_EQ(backend.respuestasPerdidas(), 3);
    EXPECT_EQ(colaDelEquipo(app).size(), 3);

    app.setConexionDelEquipo(false);
    app.setConexionDelEquipo(true);
    SyncStatusIndicator* indicador = nullptr;
    for (SyncStatusIndicator* i : app.ventana()->findChildren<SyncStatusIndicator*>())
        if (i->isVisible()) indicador = i;
    ASSERT_NE(indicador, nullptr);
    ASSERT_TRUE(app.esperar(
        [&] {
            return app.servidor().requestsTo("POST", QStringLiteral("/caja/cerrar")).size() == 2 &&
                   indicador->estado().estado != SyncEstado::sincronizando && indicador->pendientes() == 0;
        },
        15000));
    app.procesar();

    // Nothing waits or failed on the device, and the indicator tells no error.
    for (const OperacionesPendiente& fila : colaDelEquipo(app))
        ADD_FAILURE() << fila.tipoOperacion.toStdString() << " quedó " << fila.estado.toStdString() << ": "
                      << fila.ultimoError.value_or(QString()).toStdString();
    EXPECT_EQ(indicador->estado().estado, SyncEstado::sincronizado) << indicador->texto().toStdString();
    EXPECT_EQ(indicador->pendientes(), 0);

    // Each record once on the backend, though each was sent twice.
    for (const char* ruta : {"/caja/movimiento", "/clientes", "/caja/cerrar"})
        EXPECT_EQ(app.servidor().requestsTo("POST", QString::fromLatin1(ruta)).size(), 2) << ruta;
    ASSERT_EQ(backend.movimientos().size(), 1u);
    EXPECT_EQ(backend.movimientos()[0]["tipo"], "retiro");
    EXPECT_EQ(backend.movimientos()[0]["monto"], 150000);
    ASSERT_EQ(backend.clientes().size(), 1u);
    EXPECT_EQ(backend.clientes()[0]["nombre"], "Laura Benítez");
    ASSERT_EQ(backend.cajas().size(), 1u);
    const Json& caja = backend.cajas()[0];
    EXPECT_EQ(caja["estado"], "cerrada");
    EXPECT_EQ(caja["monto_final_declarado"], 350000);
    EXPECT_EQ(caja["diferencia"], 0);
    EXPECT_EQ(backend.operacionesA(QStringLiteral("/caja/cerrar")).size(), 1);
}

// The backend closes the register but its answer cannot be read. The cashier counts again and closes with another
// amount: the backend refuses it, having no register open on this device. The application reads the register and
// shows it closed with the backend's figures, those of the first closing.
TEST(AppCaja, unCierreIlegibleReintentadoConOtroMontoMuestraLaCajaCerradaConLasCifrasDelBackend) {
    AppCompleta app;
    auto& backend = app.backend();
    backend.on("GET", QStringLiteral("/caja/historial"), [&backend](const testing_support::FakeRequest&) {
        const auto n = backend.cajas().size();
        return testing_support::FakeResponse::json(
            200, Json{{"data", backend.cajas()}, {"current_page", 1}, {"last_page", 1}, {"total", n}});
    });
    entrarALaCaja(app);
    abrirLaCaja(app);

    backend.volverIlegibleLaRespuestaDe(QStringLiteral("/caja/cerrar"));
    cerrarLaCaja(app);  // counting 3.500
    ASSERT_TRUE(app.esperar([&] { return !app.snack().isEmpty(); }));
    ASSERT_EQ(backend.cajas().size(), 1u);
    ASSERT_EQ(backend.cajas()[0]["estado"], "cerrada");

    ASSERT_TRUE(app.esperar([&] {
        auto* b = app.boton(QStringLiteral("cerrarCaja"));
        return b && b->isEnabled();
    }));
    app.tocar(QStringLiteral("cerrarCaja"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.escribir(QStringLiteral("monto"), QStringLiteral("3600"));
    app.tocar(QStringLiteral("cerrar"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Caja cerrada")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Calculado: $5000.00")));
    EXPECT_TRUE(app.muestra(QStringLiteral("Declarado: $3500.00")));
    EXPECT_TRUE(app.muestra(QStringLiteral("Faltan $1500.00")));
    app.tocar(QStringLiteral("Aceptar"));
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("abrirCaja")) != nullptr; }));
    const auto cierres = app.servidor().requestsTo("POST", QStringLiteral("/caja/cerrar"));
    ASSERT_EQ(cierres.size(), 2);
    EXPECT_NE(cierres[1].json()["id"], cierres[0].json()["id"]);  // another amount: another action
    EXPECT_EQ(backend.operacionesA(QStringLiteral("/caja/cerrar")).size(), 1);
}

}  // namespace
