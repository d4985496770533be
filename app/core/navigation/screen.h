#pragma once
// Small base of the application's pages: the helpers every screen needs (snack bar, busy flag, reaching
// the navigator and the dialogs) and the one way an asynchronous result comes back to a screen.
//
// Every asynchronous continuation first checks that its screen is still shown. Shown means abierta():
// the screen still exists and the navigator page that holds it (the screen itself, or a frame around it)
// is still in the stack; a page covered by others counts, a page that left and waits for deletion does
// not. A screen outside every navigator (not pushed yet, inside a dialog card, in a test) counts as
// shown while it exists, so a task that ends before the push still lands.
//
//   // Await a task and render its value; a failure goes to the log. (What a list or detail page shows
//   // comes from a provider through AsyncPane; this is for one-off requests.)
//   alTerminar(m_ref.read(cajaRepositoryProvider).estado(), [this](const CajaEstado& e) { render(e); });
//
//   // Await a task, then show the error's text in a snack bar; busy until it ends.
//   alTerminar(m_ref.read(ventasRepositoryProvider).anular(id),
//              [this, ocupado = marcarOcupado()] { navegador()->remove(this); },
//              [this](const QString& error) { mostrarSnack(error); });
//
//   // A result that arrives through a callback rather than a task.
//   callbacks.onError = mientrasAbierta([this](const QString& mensaje) { mostrarSnack(mensaje); });
//
// No screen writes its own QPointer checks. The task itself must not refer to the screen or its members:
// it runs to its end even after the screen is gone (a write is never cut short by a closed screen). A
// service read from the container lives as long as the container keeps it; where a rebuild may replace
// it meanwhile, the task takes a copy (ForgotPasswordScreen::enviar).
#include "core/async/lanzar.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

class AppNavigator;
class DialogHost;

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);

    AppNavigator* navegador() const;
    DialogHost* dialogos() const;
    // True while this page is the top of its navigator.
    bool esTopmost() const;
    // Still shown (see above): what every continuation checks before it touches the screen.
    bool abierta() const;

    void mostrarSnack(const QString& texto, int duracionMs = -1) const;

    bool ocupado() const { return m_ocupado; }
    void setOcupado(bool ocupado);

    // Busy until the guard goes out of scope (also through an exception); harmless if the screen is gone.
    class Ocupacion {
    public:
        explicit Ocupacion(Screen* s) : m_screen(s) {
            if (s) s->setOcupado(true);
        }
        Ocupacion(Ocupacion&& o) noexcept : m_screen(std::exchange(o.m_screen, nullptr)) {}
        Ocupacion(const Ocupacion&) = delete;
        Ocupacion& operator=(const Ocupacion&) = delete;
        Ocupacion& operator=(Ocupacion&&) = delete;
        ~Ocupacion() {
            if (m_screen) m_screen->setOcupado(false);
        }

    private:
        QPointer<Screen> m_screen;
    };
    [[nodiscard]] Ocupacion marcarOcupado() { return Ocupacion(this); }

    // Runs `tarea` detached through lanzar() (core/async): a failure is logged under the screen's class
    // name. For work whose outcome comes back through providers; a result for the screen uses alTerminar.
    void lanzar(QCoro::Task<void>&& tarea) const;

    // Awaits `tarea` detached. With a value: `alValor(valor)` (`alValor()` for a void task), only while
    // the screen is shown. With a failure: `alFallar` while the screen is shown; without `alFallar`, or
    // once the screen is gone or closed, the failure is logged (lanzar) and nothing is shown. `alFallar`
    // takes the std::exception_ptr, or the error's text (mensajeDeExcepcion) as a QString, or nothing.
    // A continuation that throws is logged the same way. Both continuations are destroyed when the task
    // has ended, so a guard captured in them (marcarOcupado) lasts exactly as long as the work.
    template <typename T, typename V>
    void alTerminar(QCoro::Task<T>&& tarea, V&& alValor);
    template <typename T, typename V, typename E>
    void alTerminar(QCoro::Task<T>&& tarea, V&& alValor, E&& alFallar);

    // `f` wrapped so that it runs only while the screen is shown: for results that arrive through a
    // callback (a service's, a timer's) instead of a task.
    template <typename F>
    auto mientrasAbierta(F&& f);

signals:
    void ocupadoChanged(bool ocupado);

private:
    bool m_ocupado = false;
};

namespace detalle_screen {

struct SinAlFallar {};

template <typename E>
void avisarFallo(E& alFallar, const std::exception_ptr& fallo) {
    if constexpr (std::is_invocable_v<E&, const std::exception_ptr&>) {
        alFallar(fallo);
    } else if constexpr (std::is_invocable_v<E&, const QString&>) {
        alFallar(mensajeDeExcepcion(fallo));
    } else {
        static_assert(std::is_invocable_v<E&>, "alFallar takes std::exception_ptr, QString or nothing");
        alFallar();
    }
}

// The frame owns the task and both continuations until the task ends; `sigueAbierta()` tells whether the
// widget they belong to is still shown.
template <typename T, typename V, typename E, typename A>
QCoro::Task<void> continuar(A sigueAbierta, QCoro::Task<T> tarea, V alValor, E alFallar) {
    std::exception_ptr fallo;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> valor;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(tarea);
            valor.emplace(true);
        } else {
            valor.emplace(co_await std::move(tarea));
        }
    } catch (...) {
        fallo = std::current_exception();
    }
    const bool abierta = sigueAbierta();
    if (fallo) {
        if constexpr (!std::is_same_v<E, SinAlFallar>) {
            if (abierta) {
                avisarFallo(alFallar, fallo);
                co_return;
            }
        }
        std::rethrow_exception(fallo);  // lanzar logs it: nobody loses it, nothing is shown
    }
    if (!abierta) co_return;
    if constexpr (std::is_void_v<T>) alValor();
    else alValor(std::move(*valor));
}

}  // namespace detalle_screen

template <typename T, typename V>
void Screen::alTerminar(QCoro::Task<T>&& tarea, V&& alValor) {
    alTerminar(std::move(tarea), std::forward<V>(alValor), detalle_screen::SinAlFallar{});
}

template <typename T, typename V, typename E>
void Screen::alTerminar(QCoro::Task<T>&& tarea, V&& alValor, E&& alFallar) {
    auto sigueAbierta = [pantalla = QPointer<Screen>(this)] { return pantalla && pantalla->abierta(); };
    lanzar(detalle_screen::continuar<T, std::decay_t<V>, std::decay_t<E>>(
        std::move(sigueAbierta), std::move(tarea), std::forward<V>(alValor), std::forward<E>(alFallar)));
}

template <typename F>
auto Screen::mientrasAbierta(F&& f) {
    return [pantalla = QPointer<Screen>(this), f = std::forward<F>(f)](auto&&... args) mutable {
        if (pantalla && pantalla->abierta()) f(std::forward<decltype(args)>(args)...);
    };
}
