#pragma once
// Shared set-up of the UI tests: the build's asset folder, the application theme, and a way to watch
// a task finish without blocking the event loop.
#include "core/theme/app_theme.h"
#include "engine/assets.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

#include <memory>

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::setAssetsFolder(QStringLiteral(MORVANTEL_TEST_ASSETS_DIR));
        AppTheme::instalar(*qApp);
    }
};

template <typename T>
struct Captura {
    bool listo = false;
    T valor{};
};

// Starts awaiting `tarea`; the capture fills in when it ends (the test spins the loop meanwhile).
template <typename T>
std::shared_ptr<Captura<T>> capturar(QCoro::Task<T>&& tarea) {
    auto c = std::make_shared<Captura<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<Captura<T>> c) -> QCoro::Task<void> {
        c->valor = co_await std::move(t);
        c->listo = true;
    }(std::move(tarea), c);
    return c;
}

// Shows a top-level widget and makes it the active window, so that focus works offscreen.
inline void mostrarActiva(QWidget* w) {
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    testing_support::esperarHasta([w] { return w->isActiveWindow(); }, 1000);
    testing_support::procesarEventos();
}

inline QImage captura(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace ui_test
