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

namespace testing_support {

namespace detail {
// QCoro::waitFor never returns when the task throws (its loop is not quit), so the exception is
// caught inside the awaited task and rethrown after the loop.
template <typename T>
QCoro::Task<std::optional<T>> capturar(QCoro::Task<T> tarea, std::exception_ptr& error) {
    try {
        co_return co_await std::move(tarea);
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}
inline QCoro::Task<bool> capturar(QCoro::Task<void> tarea, std::exception_ptr& error) {
    try {
        co_await std::move(tarea);
    } catch (...) {
        error = std::current_exception();
    }
    co_return true;
}
}  // namespace detail

// Runs the event loop until the task finishes and gives its result (or rethrows its exception).
template <typename T>
T esperar(QCoro::Task<T>&& tarea) {
    std::exception_ptr error;
    std::optional<T> resultado = QCoro::waitFor(detail::capturar(std::move(tarea), error));
    if (error) std::rethrow_exception(error);
    return std::move(*resultado);
}
inline void esperar(QCoro::Task<void>&& tarea) {
    std::exception_ptr error;
    QCoro::waitFor(detail::capturar(std::move(tarea), error));
    if (error) std::rethrow_exception(error);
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
