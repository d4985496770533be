#pragma once
// The sale detail and the credit-note pages in a real window over the fake backend: the real providers, a
// local database in a temporary folder, a sandboxed secure store and a fixed session (changed by the test).
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/state/state.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"
#include "models/user_model.h"
#include "providers/clientes_providers.h"
#include "screens/comun/ventana_fixture.h"
#include "sesion/auth_controller.h"

#include "support/async_test.h"
#include "support/datos_de_prueba.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace detalle_test {

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

// The session the test gives, without any request.
class SesionFija : public AuthController {
public:
    explicit SesionFija(std::optional<UserModel> usuario) : m_usuario(std::move(usuario)) {}
    QCoro::Task<std::optional<UserModel>> build(Ref&) override { co_return m_usuario; }

private:
    std::optional<UserModel> m_usuario;
};

inline UserModel usuario(const QString& rol, QStringList permisos = {}) {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Ana");
    u.roles = {rol};
    u.permissions = std::move(permisos);
    return u;
}
inline UserModel duena() { return usuario(UserModel::kRolAdminComercio); }
inline UserModel cajero(QStringList permisos = {}) { return usuario(UserModel::kRolCajero, std::move(permisos)); }

// A sale line as the backend answers it.
inline Json linea(const char* id, const char* descripcion, qint64 cantidad, qint64 precio) {
    return Json{{"id", id},
                {"cantidad", cantidad},
                {"precio_unitario", precio},
                {"subtotal", cantidad * precio},
                {"articulo", Json{{"descripcion", descripcion}}}};
}

// Sale "v-1", number 12, paid in cash; `extra` keys are set over it.
inline Json venta(Json extra = Json::object()) {
    Json v{{"id", "v-1"},
           {"numero", 12},
           {"total", 450000},
           {"forma_pago", "efectivo"},
           {"tipo_comprobante", "X"},
           {"estado", "completada"},
           {"created_at", "2025-03-04T13:05:00Z"},
           {"items", Json::array({linea("i-1", "Alimento balanceado 3 kg", 3, 100000),
                                  linea("i-2", "Pipeta antipulgas", 2, 75000)})}};
    for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
    return v;
}

// A credit note of sale 12 returning `cantidad` of each line given.
inline Json nota(qint64 numero, const char* motivo, qint64 total,
                 std::initializer_list<std::pair<const char*, qint64>> lineas) {
    Json items = Json::array();
    for (const auto& [id, cantidad] : lineas)
        items.push_back(Json{{"venta_item_id", id},
                             {"cantidad", cantidad},
                             {"precio_unitario", 100000},
                             {"subtotal", cantidad * 100000},
                             {"articulo", Json{{"descripcion", "Artículo"}}}});
    return Json{{"id", "nc-" + std::to_string(numero)},
                {"numero", numero},
                {"total", total},
                {"motivo", motivo},
                {"created_at", "2025-03-05T15:00:00Z"},
                {"venta", Json{{"numero", 12}}},
                {"items", items}};
}

class DetalleTest : public ventana_test::ConVentana {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { cerrar(); }

    void cerrar() {
        shell.reset();
        procesarEventos();
        c.reset();
    }

    // A fresh window and container signed in as `u` (none: signed out).
    void iniciar(std::optional<UserModel> u, int ancho = 1280) {
        cerrar();
        auto overrides = testing_support::overridesDeDatos(backend, dir.path(), &sandbox);
        overrides.push_back(authControllerProvider.overrideWith([u] { return std::make_shared<SesionFija>(u); }));
        c = std::make_unique<ScopedContainer>(ProviderContainerOptions{.retries = false}, std::move(overrides));
        shell = std::make_unique<AppShell>();
        shell->resize(ancho, 720);
        ui_test::mostrarActiva(shell.get());
    }

    // `pagina` on top of a plain first page, as when opened from a list.
    template <typename T>
    T* abrir(T* pagina) {
        nav()->resetTo({new QWidget, pagina});
        procesarEventos();
        return pagina;
    }

    void cerrarSesion() {
        c->container().read(authControllerProvider.notifier()).setState(Sesion::data(std::nullopt));
        procesarEventos(10);
    }

    DialogHost* dialogos() const { return DialogHost::of(shell.get()); }

    // The sales, totals and account of customer `id` read now, as its detail keeps them; how many of the three
    // were asked of the backend for it (0 while they are fresh, 3 once a write marked them stale).
    int leerCuentaDelCliente(const QString& id) {
        const QString base = QStringLiteral("/clientes/") + id;
        const Json periodo{{"total", 0}, {"cantidad", 0}};
        backend.on("GET", base + QStringLiteral("/ventas"),
                   FakeResponse::json(
                       200, Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
        backend.on("GET", base + QStringLiteral("/estadisticas"),
                   FakeResponse::json(200, Json{{"hoy", periodo}, {"mes", periodo}, {"anio", periodo}}));
        backend.on(
            "GET", base + QStringLiteral("/cuenta-corriente"),
            FakeResponse::json(
                200, Json{{"saldo", 0},
                          {"limite", nullptr},
                          {"movimientos",
                           Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}}}));
        const auto pedidos = [&] {
            qsizetype n = 0;
            for (const auto& r : backend.requests())
                if (r.method == "GET" && r.path.startsWith(base + QLatin1Char('/'))) ++n;
            return int(n);
        };
        const int antes = pedidos();
        auto& cont = c->container();
        testing_support::esperar(cont.read(clienteVentasProvider(id).future()));
        testing_support::esperar(cont.read(clienteEstadisticasProvider(id).future()));
        testing_support::esperar(cont.read(clienteCuentaCorrienteProvider(id).future()));
        return pedidos() - antes;
    }

    template <typename T = QWidget>
    static T* hijo(const QWidget* en, const char* nombre) {
        return en ? en->findChild<T*>(QString::fromLatin1(nombre)) : nullptr;
    }
    static QString texto(const QWidget* en, const char* nombre) {
        const auto* l = hijo<QLabel>(en, nombre);
        return l ? l->text() : QStringLiteral("<sin %1>").arg(QString::fromLatin1(nombre));
    }
    static void tocar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        procesarEventos();
    }

    QTemporaryDir dir;
    FakeBackend backend;
    testing_support::SecureStoreSandbox sandbox;
    std::unique_ptr<ScopedContainer> c;
};

}  // namespace detalle_test
