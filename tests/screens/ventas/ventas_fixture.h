/*
 * Gives the tests of the sales pages their window, session and fake backend, plus the means to
 * open a page, tap its buttons and read what it asked for. SetUp builds the provider container,
 * waits for the session to settle, signs the owner in and only then creates the window. A test
 * registers its routes on the backend and then opens its page. TearDown goes the other way, window
 * before container.
 */
#pragma once
// The sales pages in a real window (AppShell) over the real providers and the fake backend, with a
// signed-in owner set on the real session holder and a fixed machine clock.
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/offline/app_database_provider.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_url_launcher.h"
#include "core/state/state.h"
#include "core/widgets/ui_fixture.h"
#include "providers/base/plataforma_providers.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"
#include "support/sesion_de_prueba.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace ventas_test {

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

// A page envelope of `data`.
inline Json pagina(Json data, qint64 actual = 1, qint64 ultima = 1) {
    // The defaults, page 1 of 1, mean that there is nothing more to load. "total" stays 0 whatever
    // the data holds, so no test can rely on it.
    Json p = Json::object();
    p["data"] = std::move(data);
    p["current_page"] = actual;
    p["last_page"] = ultima;
    p["total"] = 0;
    return p;
}

inline UserModel duena() {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("María José Gómez");
    u.roles = {UserModel::kRolAdminComercio};
    return u;
}

class VentasPantallaTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        // A failed ASSERT here skips the test body but not TearDown, which copes with a window or
        // container that was never created.
        ASSERT_TRUE(dir.isValid());
        reloj->set(QDateTime(QDate(2025, 3, 14), QTime(10, 0), Qt::LocalTime));
        std::vector<Override> o = testing_support::overridesDeSesion(
            backend.baseUrl(), sandbox.store, sandbox.machineId, std::make_shared<FakeUrlLauncher>());
        // The database lives in this test's own temporary folder, so nothing carries over to the
        // next test.
        o.push_back(appDatabaseProvider.overrideWith([carpeta = dir.path()](Ref&) {
            return std::make_shared<AppDatabase>(DatabaseConnection::inFolder(carpeta));
        }));
        o.push_back(relojProvider.overrideWithValue(std::shared_ptr<Clock>(reloj)));
        // Retries are off so that a failed load shows at once and requests can be counted exactly.
        c = std::make_unique<ScopedContainer>(ProviderContainerOptions{.retries = false}, std::move(o));
        // No stored token: the session settles signed out, then the owner signs in.
        ASSERT_TRUE(esperarHasta([this] { return !sesion().isLoading(); }));
        controlador().setState(Sesion::data(duena()));
        shell = std::make_unique<AppShell>();
        shell->resize(1280, 720);
    }
    void TearDown() override {
        shell.reset();
        // Lets deletions that the window left pending run while the container still exists.
        procesarEventos();
        c.reset();
    }

    AuthController& controlador() { return c->container().read(authControllerProvider.notifier()); }
    const Sesion& sesion() { return c->container().read(authControllerProvider); }
    AppNavigator* nav() const { return shell->navegador(); }

    // Makes the page the only one in the stack, so depth() is 1 until something else opens.
    template <typename P>
    P* abrir(P* pagina, int ancho = 1280) {
        shell->resize(ancho, 720);
        nav()->resetTo({pagina});
        ui_test::mostrarActiva(shell.get());
        return pagina;
    }
    // Null when the page on top is of another type, which lets a test wait for a page to appear.
    template <typename P>
    P* tope() const {
        return qobject_cast<P*>(nav()->top());
    }

    // The button of `en` whose text is `texto` (a chip, "Cargar más"...), visible or not.
    static QAbstractButton* boton(const QWidget* en, const QString& texto) {
        for (QAbstractButton* b : en->findChildren<QAbstractButton*>())
            if (b->text() == texto) return b;
        return nullptr;
    }
    // A null button fails the test without being clicked, but the ASSERT leaves only this helper.
    static void tocar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Joins the parameters in the order the request holds them, for example
    // "page=2&estado=devuelto", so comparisons also depend on that order.
    static QString consulta(const FakeRequest& r) {
        QStringList partes;
        for (const auto& [k, v] : r.query) partes << k + QLatin1Char('=') + v;
        return partes.join(QLatin1Char('&'));
    }

    QTemporaryDir dir;
    FakeBackend backend;
    testing_support::SecureStoreSandbox sandbox;
    std::shared_ptr<FakeClock> reloj = std::make_shared<FakeClock>();
    std::unique_ptr<ScopedContainer> c;
    std::unique_ptr<AppShell> shell;
};

}  // namespace ventas_test
