#pragma once
// Whether a widget is still shown, and the guarded continuation for any widget: a page (Screen), a control
// inside a page, a card in the dialog layer.
//
//   alTerminarEn(this, repo.listar(texto), [this](const Pagina& p) { mostrar(p); }, [this] { dejarDeBuscar(); });
//
// Shown means widgetAbierto(): the widget still exists, and the nearest page (Screen, the widget itself when it
// is one) or dialog card that holds it is still open (Screen::abierta, DialogCard::abierta). A widget held by
// neither counts as shown while it exists.
#include "core/async/lanzar.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

bool widgetAbierto(const QWidget* w);

namespace detalle_guardia {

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
    if constexpr (std::is_void_v<T>)
        alValor();
    else
        alValor(std::move(*valor));
}

}  // namespace detalle_guardia

// Awaits `tarea` detached. With a value: `alValor(valor)` (`alValor()` for a void task), only while `w` is
// shown. With a failure: `alFallar` while `w` is shown; without `alFallar`, or once `w` is gone or closed, the
// failure is logged under w's class name (lanzar) and nothing is shown. `alFallar` takes the
// std::exception_ptr, or the error's text (mensajeDeExcepcion) as a QString, or nothing. A continuation that
// throws is logged the same way. Both continuations are destroyed when the task has ended, so a guard
// captured in them (marcarOcupado) lasts exactly as long as the work.
template <typename T, typename V, typename E>
void alTerminarEn(QWidget* w, QCoro::Task<T>&& tarea, V&& alValor, E&& alFallar) {
    auto sigueAbierto = [widget = QPointer<QWidget>(w)] { return widget && widgetAbierto(widget); };
    lanzar(detalle_guardia::continuar<T, std::decay_t<V>, std::decay_t<E>>(
               std::move(sigueAbierto), std::move(tarea), std::forward<V>(alValor), std::forward<E>(alFallar)),
           QString::fromLatin1(w->metaObject()->className()));
}

template <typename T, typename V>
void alTerminarEn(QWidget* w, QCoro::Task<T>&& tarea, V&& alValor) {
    alTerminarEn(w, std::move(tarea), std::forward<V>(alValor), detalle_guardia::SinAlFallar{});
}

// `f` wrapped so that it runs only while `w` is shown: for results that arrive through a callback (a
// service's, a timer's) instead of a task.
template <typename F>
auto mientrasAbiertoEn(QWidget* w, F&& f) {
    return [widget = QPointer<QWidget>(w), f = std::forward<F>(f)](auto&&... args) mutable {
        if (widget && widgetAbierto(widget)) f(std::forward<decltype(args)>(args)...);
    };
}
