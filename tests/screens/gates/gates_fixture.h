/*
 * Common ground for the gate tests: it builds the window, sets what the backend answers and reads
 * back what a person would see. A test first sets its answers and then calls abrir(), which
 * replaces the window, empties the request log and waits for the first update check. From there
 * the test moves time through `timers`, brings the app back through `ciclo` and clicks with
 * tocar(). Request counts start again at each abrir(), while the container, the clock and the
 * stored session last for the whole test.
 */
#pragma once
// The window as MainApp builds it (the update gate around the contract gate around the navigator) over
// the fake backend, the real session holder, fake time, a fake lifecycle and fake browsers.
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_app_lifecycle.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/platform/fakes/fake_url_launcher.h"
#include "core/state/state.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"
#include "providers/actualizacion_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/gates/actualizacion_gate.h"
#include "screens/gates/contrato_gate.h"
#include "screens/gates/cubierta_oscura.h"
#include "sesion/auth_controller.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"
#include "support/sesion_de_prueba.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <optional>

namespace gates_test {

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using namespace std::chrono_literals;

// The answer of "/app-version".
inline Json version(qint64 ultima, std::optional<qint64> minima = std::nullopt, const char* notas = nullptr,
                    const char* texto = "1.4.0") {
    Json v = Json::object();
    v["version"] = texto;
    v["ultima_build"] = ultima;
    // Without a minimum the key is left out and not sent as null; the notes below work the same
    // way.
    if (minima) v["minima_build"] = *minima;
    v["url_descarga"] = "https://morvantel.com.ar/descargas/morvantel-1.4.0.exe";
    if (notas) v["notas"] = notas;
    return v;
}

// Builds the signed-in user as the backend sends it. The role goes in as the slug, which decides
// who sees the contract, and without `pendiente` the key for it is absent.
inline Json usuario(const char* rol, std::optional<const char*> pendiente) {
    Json u = Json::parse(R"({"id": "u-1", "name": "Ana", "email": "ana@ejemplo.com"})");
    u["roles"] = Json::array({Json{{"slug", rol}, {"name", rol}}});
    u["tenant"] = Json{{"id", "t-1"}, {"nombre_comercio", "Veterinaria Sur"}};
    if (pendiente) u["contrato_pendiente"] = *pendiente;
    return u;
}

class GatesTest : public ui_test::UiTest {
protected:
    void TearDown() override {
        // The window goes first, while the container it reads from still exists. Closing the
        // connections then ends any hanging request, and the last events run before the members
        // are destroyed.
        shell.reset();
        backend.closeAllConnections();
        procesarEventos();
    }

    // The window with `pagina` as its only page; the gates start (and send their first check) here.
    void abrir() {
        // The old window is gone and its events have run before the log is cleared, so its late
        // requests do not count for the new one. Pointers kept from an earlier call are no longer
        // valid.
        shell.reset();
        procesarEventos();
        backend.clearRequests();
        shell = std::make_unique<AppShell>();
        contrato = new ContratoGate(shell->area());
        // 3 is the installed build that the answers in the tests are measured against.
        gate = new ActualizacionGate(contrato, 3);
        shell->setContenido(gate);
        pagina = new QWidget;
        auto* col = new QVBoxLayout(pagina);
        boton = new QPushButton(QStringLiteral("Cobrar"), pagina);
        boton->setObjectName(QStringLiteral("cobrar"));
        // `pagina` as the context ends the connection together with the page. abrir() does not
        // reset `cobros`, so it counts over the whole test.
        QObject::connect(boton, &QPushButton::clicked, pagina, [this] { ++cobros; });
        col->addWidget(boton);
        col->addStretch(1);
        shell->navegador()->resetTo({pagina});
        shell->resize(1280, 720);
        ui_test::mostrarActiva(shell.get());
        esperarChequeo();
    }
    void esperarChequeo() {
        // With no check running this returns at the first look, so it also serves where a test
        // expects that nothing was sent.
        ASSERT_TRUE(esperarHasta([this] { return !gate->consultando(); }));
        procesarEventos();
    }
    int chequeos() const { return int(backend.requestsTo("GET", "/app-version").size()); }
    void responder(FakeResponse r) { backend.on("GET", "/app-version", std::move(r)); }

    // A stored session that the restore finds; "/me" answers `u`.
    void sesionCon(const Json& u) {
        // The token has to be stored before the session is restored; if it was already read,
        // invalidate authControllerProvider afterwards, as abrirCon does.
        testing_support::esperar(sandbox.store->write(QStringLiteral("auth_token"), QStringLiteral("tok-1")));
        backend.on("GET", "/me", FakeResponse::json(200, u));
    }
    bool esperarSesion() {
        // True means the restore has ended, not that there is a user: it also holds with nobody
        // signed in.
        return esperarHasta([this] { return !c->read(authControllerProvider).isLoading(); });
    }

    bool visible(const char* cubierta) const {
        // Looks just among the shell's own children, where the covers lie. A misspelt name gives
        // false, the same as a hidden cover.
        auto* w = shell->findChild<QWidget*>(QString::fromLatin1(cubierta), Qt::FindDirectChildrenOnly);
        return w && w->isVisible();
    }
    // The widget the pointer would reach at `w`'s centre.
    QWidget* bajoElPuntero(QWidget* w) const { return shell->childAt(w->mapTo(shell.get(), w->rect().center())); }
    // The widget of the window named `nombre` (nullptr, and a failure, when there is none).
    template <typename T = QAbstractButton>
    T* hijo(const char* nombre) const {
        // The type is part of the search: a label has to be asked for as hijo<QLabel>, since the
        // default finds buttons.
        auto* w = shell->findChild<T*>(QString::fromLatin1(nombre));
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // the caller gets the null.
        if (!w) ADD_FAILURE() << "no hay " << nombre;
        return w;
    }
    // A click at the centre of `w` (also a label), as a person would.
    static void tocar(QWidget* w) {
        ASSERT_NE(w, nullptr);
        // The click goes straight to `w`, even when something covers it. Use bajoElPuntero() to
        // check that a person could reach it.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        procesarEventos();
    }
    // Empty when no bar is showing, so a test can wait for a message or check that there was none.
    QString snack() const { return shell->snacks()->mostrando() ? shell->snacks()->texto() : QString(); }

    FakeBackend backend;
    testing_support::SecureStoreSandbox sandbox;
    std::shared_ptr<FakeUrlLauncher> navegador = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<FakeUrlLauncher> descargas = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<FakeAppLifecycle> ciclo = std::make_shared<FakeAppLifecycle>();
    FakeClock reloj;
    // Needs `reloj` declared before it, as it takes its address.
    FakeTimerSource timers{&reloj};
    // Members are built in the order of declaration, and this initializer uses the backend, the
    // sandbox, the launchers, the clock and the timers, so it must stay below them.
    ScopedContainer c{
        ProviderContainerOptions{.retries = false}, [this] {
            auto o = testing_support::overridesDeSesion(backend.baseUrl(), sandbox.store, sandbox.machineId, navegador);
            // The empty deleter is needed because the clock is a member of the fixture: the shared
            // pointer must not delete it. The timers are passed the same way.
            o.push_back(relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {})));
            o.push_back(
                temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})));
            o.push_back(cicloDeVidaProvider.overrideWithValue(std::shared_ptr<AppLifecycle>(ciclo)));
            o.push_back(navegadorWebProvider.overrideWithValue(std::shared_ptr<UrlLauncher>(navegador)));
            o.push_back(actualizacionServiceProvider.overrideWith(
                [this](Ref&) { return ActualizacionService(backend.baseUrl(), {}, descargas); }));
            return o;
        }()};
    // Declared after the container so that, even without TearDown, the window is destroyed before
    // it.
    std::unique_ptr<AppShell> shell;
    ContratoGate* contrato = nullptr;
    ActualizacionGate* gate = nullptr;
    QWidget* pagina = nullptr;
    QPushButton* boton = nullptr;
    int cobros = 0;
};

}  // namespace gates_test
