// The whole application with the accounts of a customer and of a supplier as a person meets them over a day: the
// detail opened once, then a sale on account (or a purchase on account), then the detail again: it shows what is
// owed now and takes a payment of it. And a payment whose answer is lost: the account is read again and the person
// is told to check it; once the page has shown the account read again, a payment is a new one; while it could not
// read it, the same payment again is the retry, taken once.
#include "core/widgets/dialog_host.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/compra_list_item.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/compras/proveedor_selector_field.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"

#include "core/widgets/app_text_field.h"
#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"
#include "support/backend_cuentas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace cuentas_al_dia_app {
namespace {

using app_test::agregarLineaDeCompra;
using app_test::cobrarACuentaCorriente;
using app_test::elegirCliente;
using app_test::elegirProveedor;
using app_test::hayDialogo;
using app_test::ingresarTrasElPrimerCiclo;
using app_test::irA;
using app_test::venderArticulo;
using testing_support::AppCompleta;
using testing_support::BackendCuentas;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

const QString kCliente = QStringLiteral("cli-1");
const QString kProveedor = QStringLiteral("prov-1");
const QString kPagosDelCliente = QStringLiteral("/clientes/cli-1/pagos");

Json pagina(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// An article of $25.000, a customer with a limit of $50.000 and a supplier; the person signed in.
void empezar(AppCompleta& app) {
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 15 kg"), 2500000);
    app.backend().on("GET", QStringLiteral("/articulos"),
                     [&app](const FakeRequest&) { return FakeResponse::json(200, pagina(app.backend().articulos())); });
    app.backend().agregarCliente(kCliente, QStringLiteral("Laura Benítez"), 5000000);
    app.iniciar();
    ASSERT_NO_FATAL_FAILURE(ingresarTrasElPrimerCiclo(app));
}

// The account's balance is on screen (the record and the account have both loaded).
bool saldoVisible(QWidget* detalle) {
    auto* saldo = detalle->findChild<QWidget*>(QStringLiteral("saldo"));
    return saldo && saldo->isVisible();
}

// From the customers page, the customer's row; the detail once its account shows.
ClienteDetailScreen* abrirCliente(AppCompleta& app) {
    irA(app, QStringLiteral("Clientes"));
    auto* lista = app.esperarPagina<ClientesListScreen>();
    if (!lista || !app.esperar([&] { return lista->filas().size() == 1; })) return nullptr;
    QTest::mouseClick(lista->filas().first(), Qt::LeftButton);
    auto* detalle = app.esperarPagina<ClienteDetailScreen>();
    if (!detalle || !app.esperar([&] { return saldoVisible(detalle); })) return nullptr;
    return detalle;
}

ProveedorDetailScreen* abrirProveedor(AppCompleta& app) {
    irA(app, QStringLiteral("Proveedores"));
    auto* lista = app.esperarPagina<ProveedoresListScreen>();
    if (!lista || !app.esperar([&] { return lista->filas().size() == 1; })) return nullptr;
    QTest::mouseClick(lista->filas().first(), Qt::LeftButton);
    auto* detalle = app.esperarPagina<ProveedorDetailScreen>();
    if (!detalle || !app.esperar([&] { return saldoVisible(detalle); })) return nullptr;
    return detalle;
}

void venderACuenta(AppCompleta& app) {
    irA(app, QStringLiteral("Nueva Venta"));
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(venderArticulo(app, QStringLiteral("alimento")));
    ASSERT_NO_FATAL_FAILURE(elegirCliente(app, QStringLiteral("laura")));
    ASSERT_NO_FATAL_FAILURE(cobrarACuentaCorriente(app));
}

void comprarACuenta(AppCompleta& app) {
    irA(app, QStringLiteral("Compras"));
    auto* lista = app.esperarPagina<ComprasListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return lista->vacia(); }));
    QTest::mouseClick(lista->botonAgregar(), Qt::LeftButton);
    auto* form = app.esperarPagina<CompraFormScreen>();
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(elegirProveedor(app, form, QStringLiteral("patagonia")));
    ASSERT_NO_FATAL_FAILURE(
        agregarLineaDeCompra(app, form, QStringLiteral("alimento"), QStringLiteral("1"), QStringLiteral("25000")));
    app.tocar(QStringLiteral("Cuenta corriente"));
    ASSERT_EQ(form->formaPago(), QStringLiteral("cuenta_corriente"));
    app.tocar(QStringLiteral("registrar"));
    ASSERT_TRUE(
        app.esperar([&] { return app.tope<ComprasListScreen>() == lista && lista->filas().size() == 1; }, 8000));
}

// "Registrar pago", `monto` typed, "Registrar".
void pagar(AppCompleta& app, const QString& monto) {
    app.tocar(QStringLiteral("Registrar pago"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app) && app.buscar(QStringLiteral("monto")); }));
    app.escribir(QStringLiteral("monto"), monto);
    app.tocar(QStringLiteral("registrar"));
}

TEST(CuentasAlDia, elDetalleDelClienteMuestraLaVentaACuentaHechaDespuesYAceptaSuPago) {
    AppCompleta app({.iniciar = false});
    BackendCuentas cuentas(app.backend());
    empezar(app);
    if (HasFatalFailure()) return;

    ASSERT_NE(abrirCliente(app), nullptr);
    EXPECT_TRUE(app.muestra(QStringLiteral("Saldo: $0.00")));
    app.tocar(QStringLiteral("volver"));
    venderACuenta(app);
    if (HasFatalFailure()) return;
    ASSERT_EQ(cuentas.saldoDeCliente(kCliente), 2500000);

    auto* detalle = abrirCliente(app);
    ASSERT_NE(detalle, nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $25000.00")); }));
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Venta #1 · $25000.00")); }));
    pagar(app, QStringLiteral("10000"));
    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Pago registrado"); }));
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $15000.00")); }));
    EXPECT_EQ(cuentas.saldoDeCliente(kCliente), 1500000);
}

TEST(CuentasAlDia, elDetalleDelProveedorMuestraLaCompraACuentaHechaDespuesYAceptaSuPago) {
    AppCompleta app({.iniciar = false});
    BackendCuentas cuentas(app.backend());
    cuentas.agregarProveedor(kProveedor, QStringLiteral("Distribuidora Patagonia"));
    empezar(app);
    if (HasFatalFailure()) return;

    ASSERT_NE(abrirProveedor(app), nullptr);
    EXPECT_TRUE(app.muestra(QStringLiteral("Saldo: $0.00")));
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Todavía no tiene compras.")); }));
    app.tocar(QStringLiteral("volver"));
    comprarACuenta(app);
    if (HasFatalFailure()) return;
    ASSERT_EQ(cuentas.saldoDeProveedor(kProveedor), 2500000);

    auto* detalle = abrirProveedor(app);
    ASSERT_NE(detalle, nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $25000.00")); }));
    // The account and the purchases are two answers: either may come first.
    EXPECT_TRUE(app.esperar([&] {
        return !detalle->findChildren<CompraListItem*>().isEmpty() &&
               !app.muestra(QStringLiteral("Todavía no tiene compras."));
    }));
    pagar(app, QStringLiteral("10000"));
    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Pago registrado"); }));
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $15000.00")); }));
    EXPECT_EQ(cuentas.saldoDeProveedor(kProveedor), 1500000);
}

// Signed in, a sale of $25.000 on the customer's account, and the customer's detail showing it owed.
void debeLaVentaACuenta(AppCompleta& app) {
    ASSERT_NO_FATAL_FAILURE(empezar(app));
    ASSERT_NO_FATAL_FAILURE(venderACuenta(app));
    ASSERT_NE(abrirCliente(app), nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $25000.00")); }));
}

// The backend took the payment and its answer was lost: the page reads the account again and shows it taken.
// What the person does after seeing it is a new payment, even of the same amount: it has a new id and is taken.
TEST(CuentasAlDia, unPagoSinRespuestaQueElSaldoReleidoMuestraHechoNoSeReintentaConElMismoId) {
    AppCompleta app({.iniciar = false});
    BackendCuentas cuentas(app.backend());
    ASSERT_NO_FATAL_FAILURE(debeLaVentaACuenta(app));

    app.backend().perderRespuestaDe(kPagosDelCliente);
    pagar(app, QStringLiteral("10000"));
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 1 && !app.snack().isEmpty(); }));
    EXPECT_EQ(app.snack(),
              QStringLiteral("No sabemos si el pago quedó registrado: revisá el saldo antes de intentar de nuevo."));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $15000.00")); }));
    ASSERT_EQ(cuentas.pagos().size(), 1u);

    // Having seen the balance with it, the person pays $10.000 again: a second payment.
    pagar(app, QStringLiteral("10000"));
    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Pago registrado"); }));
    ASSERT_TRUE(app.esperar([&] { return cuentas.pagos().size() == 2u; }));
    EXPECT_EQ(cuentas.saldoDeCliente(kCliente), 500000);
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $5000.00")); }));
    const auto enviados = app.servidor().requestsTo("POST", kPagosDelCliente);
    ASSERT_EQ(enviados.size(), 2);
    EXPECT_NE(enviados[1].json()["id"], enviados[0].json()["id"]);
}

// The backend took the payment and its answer was lost, and the account cannot be read again either: the page says
// it could not read the balance and keeps the payment's id, so the same payment again is the retry, taken once.
TEST(CuentasAlDia, unPagoSinRespuestaConElSaldoIlegibleSeReintentaConElMismoIdYCuentaUnaVez) {
    AppCompleta app({.iniciar = false});
    BackendCuentas cuentas(app.backend());
    ASSERT_NO_FATAL_FAILURE(debeLaVentaACuenta(app));

    auto cuentaIlegible = std::make_shared<bool>(true);
    app.servidor().onMatch(
        [cuentaIlegible](const FakeRequest& r) {
            return *cuentaIlegible && r.path == QStringLiteral("/clientes/cli-1/cuenta-corriente");
        },
        [](const FakeRequest&) { return FakeResponse::drop(); });
    app.backend().perderRespuestaDe(kPagosDelCliente);
    pagar(app, QStringLiteral("10000"));
    ASSERT_TRUE(app.esperar([&] { return app.backend().respuestasPerdidas() == 1; }));
    ASSERT_TRUE(app.esperar([&] { return app.snack() == ClienteDetailScreen::kSaldoIlegible; }));

    // The account reads again from the payment sent next on (a read of it before would be a balance seen).
    app.servidor().onMatch(
        [cuentaIlegible](const FakeRequest& r) {
            if (r.method == "POST" && r.path == kPagosDelCliente) *cuentaIlegible = false;
            return false;
        },
        [](const FakeRequest&) { return FakeResponse::drop(); });
    pagar(app, QStringLiteral("10000"));
    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Pago registrado"); }));
    ASSERT_EQ(cuentas.pagos().size(), 1u);
    EXPECT_EQ(cuentas.saldoDeCliente(kCliente), 1500000);
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $15000.00")); }));
    const auto enviados = app.servidor().requestsTo("POST", kPagosDelCliente);
    ASSERT_EQ(enviados.size(), 2);
    EXPECT_EQ(enviados[1].json()["id"], enviados[0].json()["id"]);
}

}  // namespace
}  // namespace cuentas_al_dia_app
