#pragma once
// Small base of the application's pages: the helpers every screen needs (snack bar, busy flag, reaching
// the navigator and the dialogs, detached work that never outlives its screen unnoticed).
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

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
    // name. The coroutine itself must check a QPointer to its screen after every co_await.
    void lanzar(QCoro::Task<void>&& tarea) const;

    // Awaits `tarea` detached and calls `continuacion(result)` only if this screen still exists then.
    template <typename T, typename F>
    void alTerminar(QCoro::Task<T>&& tarea, F&& continuacion);

signals:
    void ocupadoChanged(bool ocupado);

private:
    bool m_ocupado = false;
};

template <typename T, typename F>
void Screen::alTerminar(QCoro::Task<T>&& tarea, F&& continuacion) {
    lanzar([](QPointer<Screen> self, QCoro::Task<T> t, std::decay_t<F> f) -> QCoro::Task<void> {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(t);
            if (self) f();
        } else {
            auto valor = co_await std::move(t);
            if (self) f(std::move(valor));
        }
    }(QPointer<Screen>(this), std::move(tarea), std::forward<F>(continuacion)));
}
