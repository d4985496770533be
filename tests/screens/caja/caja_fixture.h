/*
 * Builds a real window for each test over a container whose API client, database, secure store and
 * session are replaced with test ones. A test calls abrirVentana() first, then pushes its page
 * with empujar() or shows a dialog over `base`, and reads the outcome through dialogo() and
 * snack(). A test may call abrirVentana() again: window and container are then new, while the
 * backend, the database folder and the secure store carry over. The free functions make the users
 * and the JSON answers the tests vary, with amounts in cents.
 */
#pragma once
// The cash register pages in a real window over the real providers, the fake backend, a database and a
// secure store in temporary folders.
#include "controllers/caja_controller.h"
#include "core/async/lanzar.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/navigation/screen.h"
#include "core/offline/app_database_provider.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"
#include "providers/base/api_client_provider.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace caja_test {

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

// Only the role and the permissions vary; the identity is fixed, so tests can compare users by
// what they may do.
inline UserModel usuario(const QString& rol, QStringList permisos = {}) {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Ana Ríos");
    u.roles = {rol};
    u.permissions = std::move(permisos);
    u.tenantId = QStringLiteral("t-1");
    return u;
}
// No permission is listed, so whatever she is allowed comes from her role.
inline UserModel duena() { return usuario(UserModel::kRolAdminComercio); }
inline UserModel cajero(QStringList permisos) { return usuario(UserModel::kRolCajero, std::move(permisos)); }

// The defaults agree with each other: 100000 + 60000 + 0 - 10000 = 150000 in cash. Nothing
// recomputes this, so a test passing another `efectivo` gets figures that no longer add up.
inline Json resumenJson(qint64 efectivo = 150000, qint64 tarjeta = 0, qint64 transferencia = 0, qint64 mercadoPago = 0,
                        qint64 cuentaCorriente = 0) {
    return Json{{"monto_inicial", 100000},
                {"ventas", 60000},
                {"ingresos", 0},
                {"retiros", 10000},
                {"total_efectivo", efectivo},
                {"total_tarjeta", tarjeta},
                {"total_transferencia", transferencia},
                {"total_mercado_pago", mercadoPago},
                {"total_cuenta_corriente", cuentaCorriente}};
}
// An empty `resumen` leaves the key out of the object instead of sending null. The id is fixed, so
// a list of several registers must give each its own.
inline Json cajaJson(const char* estado = "abierta", std::optional<Json> resumen = resumenJson()) {
    Json c = Json::object();
    c["id"] = "c-1";
    c["monto_inicial"] = 100000;
    c["estado"] = estado;
    if (resumen) c["resumen"] = *resumen;
    return c;
}

inline QColor rgb(QRgb c) { return AppColors::color(c); }
// The colour a label's text is drawn in, once the style sheet has been matched.
inline QColor colorDeTexto(QLabel* l) {
    // An invalid colour equals none of the expected ones, so a missing label fails the comparison
    // instead of crashing.
    if (!l) return {};
    l->ensurePolished();
    return l->palette().color(QPalette::WindowText);
}

class CajaFixture : public ui_test::UiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Written before a container exists, so whatever reads the device id in the test finds
        // this one.
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
    }
    void TearDown() override { cerrarVentana(); }

    // The window goes first, as its pages use the container; the events in between let queued work
    // finish while the container is still there. Calling it with no window open does nothing
    // harmful, which abrirVentana() relies on.
    void cerrarVentana() {
        shell.reset();
        procesarEventos();
        c.reset();
    }

    // A fresh window and container for `sesion`, `extra` overrides last; `pagina` on top of a blank page.
    void abrirVentana(Sesion sesion, std::vector<Override> extra = {}) {
        cerrarVentana();
        std::vector<Override> o{apiClientProvider.overrideWith(
                                    [url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
                                appDatabaseProvider.overrideWith([carpeta = dir.path()](Ref&) {
                                    // The folder belongs to the test, so a second window in the
                                    // same test opens the same database folder.
                                    return std::make_shared<AppDatabase>(DatabaseConnection::inFolder(carpeta));
                                }),
                                secureStorageServiceProvider.overrideWithValue(sandbox.service()),
                                authControllerProvider.overrideWithValue(std::move(sesion))};
        for (auto& x : extra) o.push_back(std::move(x));
        // Without retries a failed read stays failed until the test asks again, which the tests of
        // error pages and of request counts need.
        c = std::make_unique<ScopedContainer>(ProviderContainerOptions{.retries = false}, std::move(o));
        shell = std::make_unique<AppShell>();
        shell->resize(1280, 720);
        // A raw pointer handed to the navigator: it is good only while this window lives and
        // changes with the next abrirVentana().
        base = new Screen();
        shell->navegador()->resetTo({base});
        ui_test::mostrarActiva(shell.get());
    }

    template <typename P>
    P* empujar(P* pagina) {
        // The push is launched, not awaited, so the test can go on while the page is up.
        lanzar(shell->navegador()->push(pagina), QStringLiteral("prueba"));
        procesarEventos();
        return pagina;
    }

    DialogHost* dialogos() const { return shell->dialogos(); }
    template <typename T = DialogCard>
    T* dialogo() const {
        // Null when no dialog is open and also when the topmost one is of another type; a dialog
        // beneath another is not found.
        return dialogos()->abiertos() ? qobject_cast<T*>(dialogos()->superior()) : nullptr;
    }
    // Empty when nothing is showing, so an empty string stands for "no message".
    QString snack() const { return shell->snacks()->mostrando() ? shell->snacks()->texto() : QString(); }

    // Members are destroyed from the last to the first, so the window and the container go before
    // the backend, the store and the folder they use. Keep that order when adding one.
    QTemporaryDir dir;
    testing_support::SecureStoreSandbox sandbox;
    FakeBackend backend;
    std::unique_ptr<ScopedContainer> c;
    std::unique_ptr<AppShell> shell;
    Screen* base = nullptr;
};

}  // namespace caja_test
