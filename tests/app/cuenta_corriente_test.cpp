// The whole application with a customer's current account: a customer is registered from the customers page
// (with an account limit) and sold to on account at the counter; its detail, opened from its row, shows what it
// owes and that sale; a payment on its account is registered and the balance goes down. The customer is the test
// backend's; the account lives in this test: the backend's sales on account to the customer, less the payments it
// took.
#include "core/widgets/dialog_host.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/movimiento_cta_cte_item.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/pos/pos_screen.h"

#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace cuenta_corriente_app {
namespace {

using app_test::cobrarACuentaCorriente;
using app_test::elegirCliente;
using app_test::hayDialogo;
using app_test::ingresarTrasElPrimerCiclo;
using app_test::irA;
using app_test::venderArticulo;
using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

// Wraps a whole list as page 1 of 1, so a caller asking for a paged list gets everything in one
// answer.
Json paginaDeCuenta(Json data) {
    // The size is read before the move: the braces below are evaluated left to right, so counting
    // afterwards would count a moved-from value.
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The customer's account as this test keeps it, answered by the account routes.
class CuentaDelCliente {
public:
    // Keeps a reference, so the application must outlive this object. `instalar` also captures
    // `this` in its handlers, so the object has to stay where it is while those routes can be
    // called.
    explicit CuentaDelCliente(AppCompleta& app) : m_app(app) {}

    // The account routes of the registered customer ("/clientes/{id}/..."), whatever id the backend gave it.
    void instalar() {
        auto& servidor = m_app.servidor();
        // The id is looked up again on each request, not when the route is installed: both tests
        // install the routes before any customer is registered.
        servidor.onPrefix("GET", QStringLiteral("/clientes/"), [this](const FakeRequest& r) {
            // What follows the prefix decides the answer: "/clientes/7/ventas" leaves "7/ventas",
            // compared whole against the id plus a suffix. Another customer's id falls through to
            // the 404.
            const QString resto = r.path.mid(QStringLiteral("/clientes/").size());
            if (resto == id()) return FakeResponse::json(200, cliente());
            if (resto == id() + QStringLiteral("/cuenta-corriente")) return FakeResponse::json(200, cuenta());
            if (resto == id() + QStringLiteral("/estadisticas")) {
                // The same figures serve for day, month and year, as dates are not looked at. One
                // sale of two articles at 1250000 gives a total of 2500000 and a count of 1.
                const Json periodo{{"total", vendido()}, {"cantidad", ventas().size()}};
                return FakeResponse::json(200, Json{{"hoy", periodo}, {"mes", periodo}, {"anio", periodo}});
            }
            if (resto == id() + QStringLiteral("/ventas")) return FakeResponse::json(200, paginaDeCuenta(ventas()));
            return FakeResponse::json(404, Json{{"message", "No existe"}});
        });
        servidor.onPrefix("POST", QStringLiteral("/clientes/"), [this](const FakeRequest& r) {
            if (r.path != QStringLiteral("/clientes/") + id() + QStringLiteral("/pagos"))
                return FakeResponse::json(404, Json{{"message", "No existe"}});
            // Amounts are integers in hundredths: 1000050 stands for $10000.50.
            const Json cuerpo = r.json();
            const qint64 monto = cuerpo["monto"].get<qint64>();
            // A payment must be above zero and no larger than the balance at this moment; paying
            // exactly the balance is accepted and leaves it at 0.
            if (monto <= 0 || monto > saldo()) return FakeResponse::json(422, Json{{"message", "Monto inválido"}});
            // Stored with its sign turned, so that adding it to what was sold lowers the balance.
            // The id is built before the element goes in, which makes the first one "pago-1".
            m_pagos.push_back(Json{{"id", "pago-" + std::to_string(m_pagos.size() + 1)},
                                   {"tipo", "pago"},
                                   {"monto", -monto},
                                   {"created_at", "2025-03-14T15:00:00Z"},
                                   {"nota", cuerpo["nota"]}});
            // Computed after the payment is stored, so the answer already carries the lowered
            // balance: 2500000 owed and 1000050 paid answers 1499950.
            return FakeResponse::json(201, Json{{"saldo", saldo()}});
        });
    }

    // The customer the backend registered (the first), as its detail answers it.
    QString id() const {
        // Empty until a customer is registered. The first one is taken, so these tests must
        // register a single customer.
        const Json& clientes = m_app.backend().clientes();
        return clientes.empty() ? QString() : QString::fromStdString(clientes[0]["id"].get<std::string>());
    }
    // Throws when there is no customer yet, unlike `id`, so it is for use after the registration.
    Json cliente() const { return m_app.backend().clientes().at(0); }

    // The sales on account to the customer, as the backend took them.
    Json ventas() const {
        Json r = Json::array();
        // The customer and the form of payment come from the request sent, the total and the date
        // from the sale the backend recorded; neither list alone is enough here.
        const auto pedidos = m_app.backend().operacionesA(QStringLiteral("/ventas"));
        const Json& tomadas = m_app.backend().ventas();
        // Request and sale are paired by position, which holds while both lists keep the same
        // order with one entry per sale. The loop stops at the shorter one, so a request without a
        // recorded sale adds nothing.
        for (qsizetype i = 0; i < pedidos.size() && std::size_t(i) < tomadas.size(); ++i)
            if (QString::fromStdString(pedidos[i].cuerpo.value("cliente_id", "")) == id() &&
                pedidos[i].cuerpo.value("forma_pago", "") == "cuenta_corriente")
                r.push_back(tomadas[std::size_t(i)]);
        return r;
    }
    qint64 vendido() const {
        // Added up afresh on each call, so a sale the backend takes late counts from the next
        // request on, with nothing to update here.
        qint64 total = 0;
        for (const Json& v : ventas()) total += v["total"].get<qint64>();
        return total;
    }
    qint64 saldo() const {
        qint64 s = vendido();
        // Payments are held as negative amounts, hence the plus sign.
        for (const Json& p : m_pagos) s += p["monto"].get<qint64>();
        return s;
    }
    Json cuenta() const {
        // Payments go first, latest at the top, then the sales in the order taken; the two groups
        // are not merged by date.
        Json movimientos = Json::array();
        for (auto it = m_pagos.rbegin(); it != m_pagos.rend(); ++it) movimientos.push_back(*it);
        for (const Json& v : ventas())
            movimientos.push_back(Json{{"id", "mov-" + v["id"].get<std::string>()},
                                       {"tipo", "venta"},
                                       {"monto", v["total"]},
                                       {"created_at", v["created_at"]}});
        // Balance, limit and movements travel in one answer, so a page that has read it has all
        // three from the same moment.
        return Json{{"saldo", saldo()},
                    {"limite", cliente()["limite_cuenta_corriente"]},
                    {"movimientos", paginaDeCuenta(std::move(movimientos))}};
    }
    const Json& pagos() const { return m_pagos; }

private:
    AppCompleta& m_app;
    // In the order taken, with negative amounts. Its length also gives the number of the next
    // payment's id.
    Json m_pagos = Json::array();
};

QString textoDe(QWidget* en, const char* nombre) {
    // A null widget or an absent label gives an empty text, so this can be polled while a page is
    // still loading.
    auto* l = en ? en->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
    return l ? l->text() : QString();
}

// From the customers page: "+", the form, "Guardar"; back on the list, the customer's row.
void registrarCliente(AppCompleta& app) {
    // A fatal failure in here returns from this helper alone; the tests check `HasFatalFailure`
    // after calling it so as not to go on without a customer.
    ASSERT_NO_FATAL_FAILURE(ingresarTrasElPrimerCiclo(app));
    irA(app, QStringLiteral("Clientes"));
    auto* lista = app.esperarPagina<ClientesListScreen>();
    ASSERT_NE(lista, nullptr);
    app.tocar(QStringLiteral("agregar"));
    ASSERT_NE(app.esperarPagina<ClienteFormScreen>(), nullptr);
    app.escribir(QStringLiteral("nombre"), QStringLiteral("Laura Benítez"));
    app.escribir(QStringLiteral("dniCuit"), QStringLiteral("28123456"));
    // Typed in whole pesos and kept in hundredths: 50000 here becomes the 5000000 the test checks
    // in the backend.
    app.escribir(QStringLiteral("limite"), QStringLiteral("50000"));
    app.tocar(QStringLiteral("Guardar"));
    // Compared with the earlier pointer: saving must return to the same list page, not open
    // another on top of it.
    ASSERT_EQ(app.esperarPagina<ClientesListScreen>(), lista);
    // The row depends on the list being read again, so it is waited for.
    ASSERT_TRUE(app.esperar([&] { return lista->filas().size() == 1; }));
}

void venderACuentaCorriente(AppCompleta& app) {
    irA(app, QStringLiteral("Nueva Venta"));
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);

    // The same article twice: 2 × 1250000 makes the 2500000 the balance is checked against.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(venderArticulo(app, QStringLiteral("alimento")));
    }
    // The customer is chosen before charging: the sale has to carry its id for `ventas` to count
    // it in the account.
    ASSERT_NO_FATAL_FAILURE(elegirCliente(app, QStringLiteral("laura")));
    ASSERT_NO_FATAL_FAILURE(cobrarACuentaCorriente(app));
}

TEST(CuentaCorrienteCompleta, unClienteRegistradoCompraACuentaYUnPagoBajaElSaldo) {
    // Started by hand further down, so that the article and the account routes are in place before
    // the application makes its first requests.
    AppCompleta app({.iniciar = false});
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest&) {
        return FakeResponse::json(200, paginaDeCuenta(app.backend().articulos()));
    });
    CuentaDelCliente cuenta(app);
    cuenta.instalar();
    app.iniciar();
    registrarCliente(app);
    // An ASSERT that fails inside a helper ends the helper, not the test; without this the steps
    // below would run on a page that never opened.
    if (HasFatalFailure()) return;
    ASSERT_EQ(app.backend().clientes().size(), 1u);
    EXPECT_EQ(app.backend().clientes()[0]["limite_cuenta_corriente"], 5000000);
    venderACuentaCorriente(app);
    if (HasFatalFailure()) return;

    const auto ventas = app.backend().operacionesA(QStringLiteral("/ventas"));
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].cuerpo["forma_pago"], "cuenta_corriente");
    EXPECT_EQ(QString::fromStdString(ventas[0].cuerpo["cliente_id"].get<std::string>()), cuenta.id());
    ASSERT_EQ(cuenta.saldo(), 2500000);

    // The customer's page, from its row of the customers list.
    irA(app, QStringLiteral("Clientes"));
    auto* lista = app.esperarPagina<ClientesListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return lista->filas().size() == 1; }));
    // Opened by a click on the row, as a person would, which also checks that the row leads to
    // this customer.
    QTest::mouseClick(lista->filas().first(), Qt::LeftButton);
    auto* detalle = app.esperarPagina<ClienteDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $25000.00")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("(límite $50000.00)")));
    // Waited for separately from the balance: the sales come from another route and may arrive
    // later.
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Venta #1 · $25000.00")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Venta a cuenta corriente")));

    app.tocar(QStringLiteral("Registrar pago"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app) && app.buscar(QStringLiteral("monto")); }));
    // 3000000 against a balance of 2500000: the form itself must refuse it. The single POST
    // counted at the end shows that this attempt was not sent.
    app.escribir(QStringLiteral("monto"), QStringLiteral("30000"));
    app.tocar(QStringLiteral("registrar"));
    EXPECT_TRUE(app.muestra(QStringLiteral("El monto no puede superar el saldo adeudado.")));
    // The dialog is still open after the refusal, and the same field is written again. The decimal
    // comma must be read as such: "10000,50" is sent as 1000050.
    app.escribir(QStringLiteral("monto"), QStringLiteral("10000,50"));
    app.escribir(QStringLiteral("nota"), QStringLiteral("Pago en mostrador"));
    app.tocar(QStringLiteral("registrar"));

    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Pago registrado"); }));
    // 2500000 − 1000050 = 1499950, shown as $14999.50 once the page has the new balance.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $14999.50")); }));
    // The dialog has closed over the same detail page, which was refreshed in place.
    EXPECT_EQ(app.tope<ClienteDetailScreen>(), detalle);
    EXPECT_TRUE(app.muestra(QStringLiteral("$-10000.50")));
    ASSERT_EQ(cuenta.pagos().size(), 1u);
    EXPECT_EQ(cuenta.pagos()[0]["nota"], "Pago en mostrador");
    const auto pagos =
        app.servidor().requestsTo("POST", QStringLiteral("/clientes/") + cuenta.id() + QStringLiteral("/pagos"));
    ASSERT_EQ(pagos.size(), 1);
    const Json cuerpo = pagos[0].json();
    EXPECT_EQ(cuerpo["monto"], 1000050);
    // No form of payment was chosen in the dialog, so this is the one it sends by default.
    EXPECT_EQ(cuerpo["forma_pago"], "efectivo");
    EXPECT_TRUE(cuerpo["device_id"].is_string());
    EXPECT_EQ(textoDe(detalle, "saldo"), QStringLiteral("Saldo: $14999.50"));
}

// The customer's page, from its row of the customers list, showing its balance.
ClienteDetailScreen* abrirCliente(AppCompleta& app) {
    irA(app, QStringLiteral("Clientes"));
    auto* lista = app.esperarPagina<ClientesListScreen>();
    // EXPECT and a null return, because gtest's ASSERT macros cannot be used in a function that
    // returns a value; callers assert on the pointer.
    EXPECT_NE(lista, nullptr);
    if (!lista || !app.esperar([&] { return lista->filas().size() == 1; })) return nullptr;
    QTest::mouseClick(lista->filas().first(), Qt::LeftButton);
    auto* detalle = app.esperarPagina<ClienteDetailScreen>();
    EXPECT_NE(detalle, nullptr);
    // Waits for the label to have a balance, whatever its amount, so a caller can compare it
    // straight away.
    if (detalle)
        EXPECT_TRUE(app.esperar([&] { return textoDe(detalle, "saldo").startsWith(QStringLiteral("Saldo: ")); }));
    return detalle;
}

// A sale on account kept on the device while the backend was out of reach, the customer's page opened before the
// queue delivers it: once delivered, the page opened again shows the sale in the balance, and a payment of it is
// taken.
TEST(CuentaCorrienteCompleta, unaVentaACuentaEntregadaPorLaColaSeVeEnLaCuentaDelCliente) {
    AppCompleta app({.iniciar = false});
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest&) {
        return FakeResponse::json(200, paginaDeCuenta(app.backend().articulos()));
    });
    CuentaDelCliente cuenta(app);
    cuenta.instalar();
    app.iniciar();
    registrarCliente(app);
    if (HasFatalFailure()) return;

    irA(app, QStringLiteral("Nueva Venta"));
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(venderArticulo(app, QStringLiteral("alimento")));
    }
    ASSERT_NO_FATAL_FAILURE(elegirCliente(app, QStringLiteral("laura")));
    // Cut off just before charging, with the article and the customer already chosen, so the sale
    // is what has to be kept on the device.
    app.backend().setAlcanzable(false);
    app.tocar(QStringLiteral("Cuenta corriente"));
    app.tocar(QStringLiteral("cobrar"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Venta guardada sin conexión")); }, 8000));
    app.tocar(QStringLiteral("nuevaVenta"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
    // Reachable again so that the customer's page can load, while the sale is still waiting in the
    // queue.
    app.backend().setAlcanzable(true);

    // Not delivered yet: the backend owes nothing of it.
    auto* detalle = abrirCliente(app);
    ASSERT_NE(detalle, nullptr);
    // `saldo` counts what the backend has recorded, and the queued sale is not there yet.
    EXPECT_EQ(textoDe(detalle, "saldo"), QStringLiteral("Saldo: $0.00"));
    app.tocar(QStringLiteral("volver"));
    ASSERT_NE(app.esperarPagina<ClientesListScreen>(), nullptr);

    // The connection comes back: the cycle delivers the sale.
    app.setConexionDelEquipo(false);
    app.setConexionDelEquipo(true);
    ASSERT_TRUE(app.esperar([&] { return app.backend().ventas().size() == 1; }, 15000));
    ASSERT_EQ(cuenta.saldo(), 2500000);
    app.procesar();

    detalle = abrirCliente(app);
    ASSERT_NE(detalle, nullptr);
    // `abrirCliente` is satisfied with any balance, even one read earlier, so the exact amount is
    // waited for here.
    EXPECT_TRUE(app.esperar([&] { return textoDe(detalle, "saldo") == QStringLiteral("Saldo: $25000.00"); }))
        << textoDe(detalle, "saldo").toStdString();
    app.tocar(QStringLiteral("Registrar pago"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app) && app.buscar(QStringLiteral("monto")); }));
    app.escribir(QStringLiteral("monto"), QStringLiteral("10000"));
    app.tocar(QStringLiteral("registrar"));
    // With the earlier balance of $0.00 still in use, $10000 would be refused; its acceptance
    // shows that the form checks against the balance with the delivered sale.
    EXPECT_FALSE(app.muestra(QStringLiteral("El monto no puede superar el saldo adeudado.")));
    EXPECT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Pago registrado"); }));
    EXPECT_EQ(cuenta.pagos().size(), 1u);
}

}  // namespace
}  // namespace cuenta_corriente_app
