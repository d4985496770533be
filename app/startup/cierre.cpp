#include "startup/cierre.h"

#include "core/async/en_vuelo.h"
#include "core/network/api_client.h"
#include "core/state/state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QThread>
#include <QWidget>

namespace startup {

namespace {

// Nothing left running: no request whose continuation is still to run, no write.
bool enCalma() { return ApiClient::sinTerminar() == 0 && EnVuelo::activos() == 0; }

void esperarCalma(std::chrono::milliseconds limite) {
    const QDeadlineTimer plazo(limite);
    while (!enCalma() && !plazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!enCalma()) QThread::msleep(1);
    }
}

}  // namespace

void cerrarAplicacion(QWidget* interfaz, ProviderContainer* contenedor, OpcionesDeCierre opciones) {
    delete interfaz;

    if (!esperarTrabajosEnVuelo(opciones.escrituras))
        qWarning().noquote() << "Al salir:" << EnVuelo::activos() << "escritura(s) siguen sin respuesta; se cancelan";

    // A cancelled write ends as "no answer", so it is kept locally and queued like any other.
    ApiClient::cancelarTodo();
    esperarCalma(opciones.cancelados);
    if (!enCalma())
        qWarning().noquote() << "Al salir:" << EnVuelo::activos() << "escritura(s) y" << ApiClient::sinTerminar()
                             << "pedido(s) no terminaron";

    if (ProviderContainer::currentOrNull() == contenedor) ProviderContainer::setCurrent(nullptr);
    delete contenedor;
}

}  // namespace startup
