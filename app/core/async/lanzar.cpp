#include "core/async/lanzar.h"

#include "core/json/json.h"

#include <QCoro/QCoroTimer>
#include <QDebug>

namespace {

// The frame of this coroutine owns `tarea` and outlives the caller: QCoro frees a finished frame itself
// once its Task handle is gone.
QCoro::Task<void> vigilar(QCoro::Task<void> tarea, QString contexto, AlFallarTarea alFallar) {
    std::exception_ptr error;
    try {
        co_await std::move(tarea);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return;
    const QString mensaje = mensajeDeExcepcion(error);
    // The text may carry a backend's message of any length: the log gets its beginning.
    qWarning().noquote() << contexto + QStringLiteral(": ") + textoParaElRegistro(mensaje);
    if (!alFallar) co_return;
    try {
        alFallar(mensaje);
    } catch (...) {
        qWarning().noquote() << contexto + QStringLiteral(": el aviso del error falló: ") +
                                    textoParaElRegistro(mensajeDeExcepcion(std::current_exception()));
    }
}

}  // namespace

void lanzar(QCoro::Task<void>&& tarea, const QString& contexto, AlFallarTarea alFallar) {
    // The returned handle is dropped on purpose: `vigilar` never lets an exception out.
    [[maybe_unused]] auto vigilancia = vigilar(std::move(tarea), contexto, std::move(alFallar));
}

QString mensajeDeExcepcion(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("error desconocido");
    }
}

QCoro::Task<void> dormir(std::chrono::milliseconds espera) { co_await QCoro::sleepFor(espera); }
