/*
 * Takes a sale from loading to its outcome, then refreshes what depends on it. Only a result that
 * holds a sale reaches the reloads. A failure after the outcome is set goes to the log and leaves
 * the state alone.
 */
#include "controllers/venta_controller.h"

#include "controllers/caja_controller.h"
#include "core/async/lanzar.h"
#include "core/json/json.h"
#include "providers/clientes_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace {
// Widens the result to the optional that the state holds; an exception from tarea passes through
// to the awaiting guard.
QCoro::Task<std::optional<VentaModel>> comoOpcional(QCoro::Task<VentaModel> tarea) {
    co_return co_await std::move(tarea);
}
}  // namespace

QCoro::Task<std::optional<VentaModel>> VentaController::build(Ref&) { co_return std::nullopt; }

QCoro::Task<void> VentaController::confirmar(NuevaVenta venta) {
    auto self = keepAlive();
    setLoading();
    // Copied first because venta is moved into crear, and the reloads still need the customer
    // afterwards.
    const std::optional<QString> clienteId = venta.clienteId;
    std::exception_ptr fallo;
    try {
        auto repo = ref().readShared(ventasRepositoryProvider);
        auto tarea = comoOpcional(repo->crear(std::move(venta)));
        auto resultado = co_await AsyncValue<std::optional<VentaModel>>::guard(std::move(tarea));
        if (!mounted()) co_return;
        // Read before resultado is moved into the state.
        const bool hayVenta = resultado.hasValue() && resultado.value().has_value();
        setState(std::move(resultado));
        if (!hayVenta) co_return;
        recargarTrasUnaVenta(ref(), clienteId);

        // The sale is registered whatever happens now: a failed reload stays in the register's own state.
        co_await ref().read(cajaControllerProvider.notifier()).refresh();
        if (!mounted()) co_return;
        ref().invalidate(notificacionesProvider);
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!fallo) co_return;
    // Reached only when the repository or the register could not even be obtained.
    if (mounted() && state().isLoading()) {
        // Still loading means no outcome was set, so without this the screen would wait forever.
        setError(fallo);
    } else {
        // The outcome is already set or the notifier is unmounted; setting an error here could
        // show a registered sale as failed.
        qWarning().noquote() << QStringLiteral("VentaController.confirmar: ") +
                                    textoParaElRegistro(mensajeDeExcepcion(fallo));
    }
}

void VentaController::limpiar() { setData(std::nullopt); }
