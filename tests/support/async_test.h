#pragma once
// Helpers to drive coroutines and the event loop from tests.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QCoro/QCoroTask>

#include <functional>

namespace testing_support {

// Runs the event loop until the task finishes and gives its result (or rethrows its exception).
template <typename T>
T esperar(QCoro::Task<T>&& tarea) {
    return QCoro::waitFor(std::move(tarea));
}
inline void esperar(QCoro::Task<void>&& tarea) { QCoro::waitFor(std::move(tarea)); }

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

// Lets queued work run for a while (deferred deletes included).
inline void procesarEventos(int milisegundos = 0) {
    QDeadlineTimer limite(milisegundos);
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (!limite.hasExpired());
}

}  // namespace testing_support
