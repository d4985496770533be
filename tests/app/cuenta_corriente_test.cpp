// The whole application with a customer's current account: a customer the backend holds is sold to on account
// at the counter; its detail shows what it owes and that sale; a payment on its account is registered and the
// balance goes down. The account lives in this test: the backend's sales on account to the customer, less the
// payments it took.
#include "core/widgets/dialog_host.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/comun/app_sidebar.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/movimiento_cta_cte_item.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/secciones.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace cuenta_corriente_app {
namespace {

using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

const QString kClienteId = QStringLiteral("cli-7");

Json paginaDeCuenta(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The customer's account as this test keeps it, answered by the account routes.
class CuentaDelCliente {
public:
    explicit CuentaDelCliente(AppCompleta& app) : m_app(app) {}

    void instalar() {
        auto& b = m_app.backend();
        b.on("GET", QStringLiteral("/clientes"), [](const FakeRequest&) { return FakeResponse::json(200, paginaDeCuenta(Json::array({cliente()}))); });
        b.on("GET", QStringLiteral("/clientes/cli-7"), [](const FakeRequest&) { return FakeResponse::json(200, cliente()); });
        b.on("GET", QStringLiteral("/clientes/cli-7/cuenta-corriente"),
             [this](const FakeRequest&) { return FakeResponse::json(200, cuenta()); });
        b.on("GET", QStringLiteral("/clientes/cli-7/estadisticas"), [this](const FakeRequest&) {
            const Json periodo{{"total", vendido()}, {"cantidad", ventas().size()}};
            return FakeResponse::json(200, Json{{"hoy", periodo}, {"mes", periodo}, {"anio", periodo}});
        });
        b.on("GET", QStringLiteral("/clientes/cli-7/ventas"),
             [this](const FakeRequest&) { return FakeResponse::json(200, paginaDeCuenta(ventas())); });
        b.on("POST", QStringLiteral("/clientes/cli-7/pagos"), [this](const FakeRequest& r) {
            const Json cuerpo = r.json();
            const qint64 monto = cuerpo["monto"].get<qint64>();
            if (monto <= 0 || monto > saldo()) return FakeResponse::json(422, Json{{"message", "Monto inválido"}});
            m_pagos.push_back(Json{{"id", "pago-" + std::to_string(m_pagos.size() + 1)}, {"tipo", "pago"}, {"monto", -monto},
                                   {"created_at", "2025-03-14T15:00:00Z"}, {"nota", cuerpo["nota"]}});
            return FakeResponse::json(201, Json{{"saldo", saldo()}});
        });
    }

    static Json cliente() {
        return Json{{"id", "cli-7"}, {"nombre", "Laura Benítez"}, {"condicion_iva", "consumidor_final"},
                    {"dni_cuit", "28123456"}, {"limite_cuenta_corriente", 5000000}};
    }

    // The sales on account to the customer, as the backend took them.
    Json ventas() const {
        Json r = Json::array();
        const auto pedidos = m_app.backend().operacionesA(QStringLiteral("/ventas"));
        const Json& tomadas = m_app.backend().ventas();
        for (qsizetype i = 0; i < pedidos.size() && std::size_t(i) < tomadas.size(); ++i)
            if (pedidos[i].cuerpo.value("cliente_id", "") == "cli-7" &&
                pedidos[i].cuerpo.value("forma_pago", "") == "cuenta_corriente")
                r.push_back(tomadas[std::size_t(i)]);
        return r;
    }
    qint64 vendido() const {
        qint64 total = 0;
        for (const Json& v : ventas()) total += v["total"].get<qint64>();
        return total;
    }
    qint64 saldo() const {
        qint64 s = vendido();
        for (const Json& p : m_pagos) s += p["monto"].get<qint64>();
        return s;
    }
    Json cuenta() const {
        Json movimientos = Json::array();
        for (auto it = m_pagos.rbegin(); it != m_pagos.rend(); ++it) movimientos.push_back(*it);
        for (const Json& v : ventas())
            movimientos.push_back(Json{{"id", "mov-" + v["id"].get<std::string>()}, {"tipo", "venta"}, {"monto", v["total"]},
                                       {"created_at", v["created_at"]}});
        return Json{{"saldo", saldo()}, {"limite", 5000000}, {"movimientos", paginaDeCuenta(std::move(movimientos))}};
    }
    const Json& pagos() const { return m_pagos; }

private:
    AppCompleta& m_app;
    Json m_pagos = Json::array();
};

bool hayDialogo(AppCompleta& app) { return app.ventana()->dialogos()->abiertos() > 0; }

QString textoDe(QWidget* en, const char* nombre) {
    auto* l = en ? en->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
    return l ? l->text() : QString();
}

void venderACuentaCorriente(AppCompleta& app) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    app.procesar();
    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Nueva Venta")), Qt::LeftButton);
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);

    for (int i = 0; i < 2; ++i) {
        app.escribir(QStringLiteral("buscarArticulo"), QStringLiteral("alimento"));
        app.enter(QStringLiteral("buscarArticulo"));
        ASSERT_TRUE(app.esperar([&] { return app.campo(QStringLiteral("buscarArticulo"))->text().isEmpty(); }));
    }
    QTest::mouseClick(app.campo(QStringLiteral("campoCliente")), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.escribir(QStringLiteral("buscarCliente"), QStringLiteral("laura"));
    ClienteBuscadorDialog* buscador = nullptr;
    ASSERT_TRUE(app.esperar([&] {
        buscador = app.ventana()->findChild<ClienteBuscadorDialog*>();
        return buscador && !buscador->filas().isEmpty();
    }, 8000));
    QTest::mouseClick(buscador->filas().first(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));

    app.tocar(QStringLiteral("Cuenta corriente"));
    app.tocar(QStringLiteral("cobrar"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("¡Venta registrada!")); }, 8000));
    app.tocar(QStringLiteral("nuevaVenta"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

TEST(CuentaCorrienteCompleta, venderACuentaYRegistrarUnPagoBajaElSaldo) {
    AppCompleta app({.iniciar = false});
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest&) {
        return FakeResponse::json(200, paginaDeCuenta(app.backend().articulos()));
    });
    CuentaDelCliente cuenta(app);
    cuenta.instalar();
    app.iniciar();
    venderACuentaCorriente(app);
    if (HasFatalFailure()) return;

    const auto ventas = app.backend().operacionesA(QStringLiteral("/ventas"));
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].cuerpo["forma_pago"], "cuenta_corriente");
    EXPECT_EQ(ventas[0].cuerpo["cliente_id"], "cli-7");
    ASSERT_EQ(cuenta.saldo(), 2500000);

    // The customer's page, as the customers list and the clinic's owner page open it.
    abrir(app.tope(), DetalleDeCliente{kClienteId});
    auto* detalle = app.esperarPagina<ClienteDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $25000.00")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("(límite $50000.00)")));
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Venta #1 · $25000.00")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Venta a cuenta corriente")));

    app.tocar(QStringLiteral("Registrar pago"));
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app) && app.buscar(QStringLiteral("monto")); }));
    app.escribir(QStringLiteral("monto"), QStringLiteral("30000"));
    app.tocar(QStringLiteral("registrar"));
    EXPECT_TRUE(app.muestra(QStringLiteral("El monto no puede superar el saldo adeudado.")));
    app.escribir(QStringLiteral("monto"), QStringLiteral("10000,50"));
    app.escribir(QStringLiteral("nota"), QStringLiteral("Pago en mostrador"));
    app.tocar(QStringLiteral("registrar"));

    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Pago registrado"); }));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Saldo: $14999.50")); }));
    EXPECT_EQ(app.tope<ClienteDetailScreen>(), detalle);
    EXPECT_TRUE(app.muestra(QStringLiteral("$-10000.50")));
    ASSERT_EQ(cuenta.pagos().size(), 1u);
    EXPECT_EQ(cuenta.pagos()[0]["nota"], "Pago en mostrador");
    const auto pagos = app.servidor().requestsTo("POST", QStringLiteral("/clientes/cli-7/pagos"));
    ASSERT_EQ(pagos.size(), 1);
    const Json cuerpo = pagos[0].json();
    EXPECT_EQ(cuerpo["monto"], 1000050);
    EXPECT_EQ(cuerpo["forma_pago"], "efectivo");
    EXPECT_TRUE(cuerpo["device_id"].is_string());
    EXPECT_EQ(textoDe(detalle, "saldo"), QStringLiteral("Saldo: $14999.50"));
}

}  // namespace
}  // namespace cuenta_corriente_app
