#include "controllers/caja_controller.h"

#include <utility>

// Every method holds keepAlive() and its own reference to the repository across co_await, and checks
// mounted() before touching state afterwards.

QCoro::Task<std::optional<CajaModel>> CajaController::build(Ref& ref) {
    auto repo = ref.readShared(cajaRepositoryProvider);
    auto tarea = repo->actual();
    co_return co_await std::move(tarea);
}

QCoro::Task<void> CajaController::refresh() {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    const quint64 generacion = ++m_generacion;
    setLoading();
    auto tarea = repo->actual();
    auto resultado = co_await AsyncValue<std::optional<CajaModel>>::guard(std::move(tarea));
    if (!mounted() || generacion != m_generacion) co_return;
    setState(std::move(resultado));
}

QCoro::Task<void> CajaController::abrir(qint64 montoInicial) {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    auto tarea = repo->abrir(montoInicial);
    CajaModel abierta = co_await std::move(tarea);
    if (!mounted()) co_return;
    ++m_generacion;
    setData(std::move(abierta));
    auto recarga = refresh();
    co_await std::move(recarga);
}

QCoro::Task<void> CajaController::registrarMovimiento(qint64 monto, QString nota, QString tipo) {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    auto tarea = repo->registrarMovimiento(monto, std::move(nota), std::move(tipo));
    co_await std::move(tarea);
    if (!mounted()) co_return;
    auto recarga = refresh();
    co_await std::move(recarga);
}

QCoro::Task<CajaModel> CajaController::cerrar(qint64 montoFinalDeclarado) {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    // The register shown as open: a closing found applied by an earlier send is read back by it.
    std::optional<QString> abierta;
    if (const auto* caja = state().valueOrNull(); caja && *caja) abierta = (*caja)->id;
    auto tarea = repo->cerrar(montoFinalDeclarado, abierta);
    CajaModel cerrada = co_await std::move(tarea);
    if (mounted()) {
        ++m_generacion;
        setData(std::nullopt);
    }
    co_return cerrada;
}
