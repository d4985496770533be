#pragma once
// A real window (AppShell) for the screen tests that push pages and show snack bars. VentanaTest makes it at
// SetUp, after the deriving fixture's members (its container among them), shows it active at 1280 x 720 and
// removes it at TearDown before them; `kAsentarMs` is how long the events run after a page opens or a tap, for
// fixtures whose providers answer in more than one turn.
#include "core/async/lanzar.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <memory>

namespace ventana_test {

// What a fixture reads of its window; the fixtures that make the window themselves start from here.
class ConVentana : public ui_test::UiTest {
protected:
    AppNavigator* nav() const { return shell->navegador(); }
    template <typename T>
    T* tope() const {
        return qobject_cast<T*>(nav()->top());
    }
    QString snack() const { return shell->snacks()->mostrando() ? shell->snacks()->texto() : QString(); }

    std::unique_ptr<AppShell> shell;
};

template <int kAsentarMs = 0>
class VentanaTest : public ConVentana {
protected:
    void SetUp() override {
        shell = std::make_unique<AppShell>();
        shell->resize(1280, 720);
        ui_test::mostrarActiva(shell.get());
    }
    void TearDown() override {
        shell.reset();
        testing_support::procesarEventos();
    }

    // `pagina` as the only page of the window.
    template <typename T>
    T* abrir(T* pagina) {
        nav()->resetTo({pagina});
        testing_support::procesarEventos(kAsentarMs);
        return pagina;
    }
    // Pushes `pagina` on top (nobody awaits its result).
    template <typename T>
    T* empujar(T* pagina) {
        lanzar(nav()->push(pagina), QStringLiteral("prueba"));
        testing_support::procesarEventos(kAsentarMs);
        return pagina;
    }

    static void tocar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        testing_support::procesarEventos(kAsentarMs);
    }
};

}  // namespace ventana_test
