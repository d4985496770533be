#pragma once
// Helpers to drive coroutines and the event loop from tests.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QCoro/QCoroTask>

#include "core/async/en_otro_hilo.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace testing_support {

namespace detail {
template <typename T>
struct Espera {
    std::optional<T> valor;
    std::exception_ptr error;
    bool terminada = false;
    QEventLoop* bucle = nullptr;
};
template <>
struct Espera<void> {
    std::exception_ptr error;
    bool terminada = false;
    QEventLoop* bucle = nullptr;
};

// The exception is caught inside the awaited task and rethrown after the loop (a loop left waiting on a task
// that threw would never be quit).
template <typename T>
QCoro::Task<void> correr(QCoro::Task<T> tarea, Espera<T>& espera) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(tarea);
        else
            espera.valor.emplace(co_await std::move(tarea));
    } catch (...) {
        espera.error = std::current_exception();
    }
    espera.terminada = true;
    if (espera.bucle) espera.bucle->quit();
}

// A task that ended at once is read without a loop: quitting one posts a wake-up message on Windows, and a
// condition polled that way (esperarHasta) keeps the queue from ever emptying, so Windows never delivers the
// timers that only come when it is empty (a delayed answer of the test backend never arrives).
template <typename T>
void esperarEn(QCoro::Task<T>&& tarea, Espera<T>& espera) {
    QCoro::Task<void> corrida = correr(std::move(tarea), espera);
    if (espera.terminada) return;
    QEventLoop bucle;
    espera.bucle = &bucle;
    bucle.exec();
}
}  // namespace detail

// Runs the event loop until the task finishes and gives its result (or rethrows its exception).
template <typename T>
T esperar(QCoro::Task<T>&& tarea) {
    detail::Espera<T> espera;
    detail::esperarEn(std::move(tarea), espera);
    if (espera.error) std::rethrow_exception(espera.error);
    return std::move(*espera.valor);
}
inline void esperar(QCoro::Task<void>&& tarea) {
    detail::Espera<void> espera;
    detail::esperarEn(std::move(tarea), espera);
    if (espera.error) std::rethrow_exception(espera.error);
}

// Processes events until the condition holds or the time runs out; tells which.
inline bool esperarHasta(const std::function<bool()>& condicion, int milisegundos = 5000) {
    QDeadlineTimer limite(milisegundos);
    while (!condicion()) {
        if (limite.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Lets queued work run for a while (deferred deletes included), and past it until no answer is still being read
// on the reader's thread for a caller here: on a busy machine that thread may not run within the while.
inline void procesarEventos(int milisegundos = 0) {
    constexpr int kEsperaDelLector = 10000;
    QDeadlineTimer limite(milisegundos);
    QDeadlineTimer tope(milisegundos + kEsperaDelLector);
    QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance();
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Until nothing more is ready, not for a slice of time: a chain of continuations posts its next step
        // while it runs, and on a busy machine a time slice ends before the chain does.
        for (int pasada = 0; pasada < 1000 && despachador->processEvents(QEventLoop::AllEvents); ++pasada) {
        }
        if (!limite.hasExpired()) continue;
        if (EnOtroHilo::enCurso() == 0 || tope.hasExpired()) break;
        QThread::msleep(1);
    }
}

}  // namespace testing_support
