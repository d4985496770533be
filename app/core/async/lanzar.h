#pragma once
// How asynchronous code is written here (core/async):
// - Every asynchronous step is a QCoro::Task<T>; failures are exceptions that travel through co_await.
//   C++ forbids co_await inside a catch block: catch, remember, act after the block (see primeroEnLinea).
// - A task nobody awaits loses its exception: detached work starts only through `lanzar` below; a screen
//   brings a result back through its guarded continuation (core/navigation/guardia_de_tareas.h).
// - A task is awaited where it is made: `co_await f(args)`. The temporaries of that expression (a coroutine
//   lambda and its captures, an object whose method made the task) live until the task ends, and clang, the
//   compiler of every build (Linux and Windows), handles them soundly (GCC 12 destroys some of them twice,
//   so the build chooses clang). A task kept in a local first (`auto t = f(); co_await std::move(t);`) loses
//   those temporaries at the end of its own statement: a coroutine lambda's captures dangle on every
//   compiler. A local is only for work that must run between the start and the await (focusing a dialog's
//   field once it shows), and never holds a coroutine lambda's task. The arguments of the call that made the
//   task (an action's id taken by value) live as long, and a helper handed a task as a parameter awaits it
//   with `co_await std::move(tarea)`: that task was made at its caller's call.
//
// Detached work. A QCoro task that nobody awaits swallows its exception; every fire-and-forget task goes
// through `lanzar`, which awaits it to the end and reports any failure.
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <utility>

// Called with the failure's text when a launched task ends with an exception.
using AlFallarTarea = std::function<void(const QString& mensaje)>;

// Starts (or keeps running) `tarea` without awaiting it. The task lives until it completes, also after the
// caller is gone; an exception is logged with qWarning as "<contexto>: <mensaje>" and then handed to
// `alFallar` when one is given. If the task fails before its first suspension, both happen before lanzar
// returns. A callback that touches a widget must guard it itself (QPointer).
void lanzar(QCoro::Task<void>&& tarea, const QString& contexto, AlFallarTarea alFallar = {});

namespace detalle_async {
template <typename T>
QCoro::Task<void> descartarResultado(QCoro::Task<T> tarea) {
    co_await std::move(tarea);
}
}  // namespace detalle_async

// A task with a result: the result is dropped, failures are reported as above.
template <typename T>
void lanzar(QCoro::Task<T>&& tarea, const QString& contexto, AlFallarTarea alFallar = {}) {
    lanzar(detalle_async::descartarResultado(std::move(tarea)), contexto, std::move(alFallar));
}

// The text of an exception: what() for standard exceptions, a fixed text otherwise.
QString mensajeDeExcepcion(const std::exception_ptr& error);

// Waits on the event loop without blocking it.
QCoro::Task<void> dormir(std::chrono::milliseconds espera);
