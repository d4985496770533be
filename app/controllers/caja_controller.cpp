/*
 * Passes reads and writes of the register through the repository and publishes what they leave as
 * the state. A refresh compares m_generacion before and after its wait, so an answer that a newer
 * refresh, abrir or cerrar has overtaken is dropped. The three IdDeAccion are marked before a read
 * and released with those same marks once it succeeds, which ties what is forgotten to what
 * existed when the read began.
 */
#include "controllers/caja_controller.h"

#include <utility>

// Every method holds keepAlive() and its own reference to the repository across co_await, and checks
// mounted() before touching state afterwards.

QCoro::Task<std::optional<CajaModel>> CajaController::build(Ref& ref) {
    auto repo = ref.readShared(cajaRepositoryProvider);
    const auto antes = intentos();
    std::optional<CajaModel> caja = co_await repo->actual();
    releida(antes);
    co_return caja;
}

QCoro::Task<void> CajaController::refresh() {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    // Two overlapping refreshes take, say, 1 and 2: if the first answers last, 1 differs from 2
    // and its result is dropped.
    const quint64 generacion = ++m_generacion;
    const auto antes = intentos();
    setLoading();
    auto tarea = repo->actual();
    auto resultado = co_await AsyncValue<std::optional<CajaModel>>::guard(std::move(tarea));
    if (!mounted() || generacion != m_generacion) co_return;
    const bool leida = !resultado.hasError();
    setState(std::move(resultado));
    // A failed read shows nothing about earlier writes, so their attempts are kept for a retry.
    if (leida) releida(antes);
}

CajaController::Intentos CajaController::intentos() const {
    return {m_apertura.marca(), m_movimiento.marca(), m_cierre.marca()};
}

void CajaController::releida(const Intentos& antes) const {
    m_apertura.olvidarSi(antes[0]);
    m_movimiento.olvidarSi(antes[1]);
    m_cierre.olvidarSi(antes[2]);
}

QCoro::Task<void> CajaController::abrir(qint64 montoInicial) {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    CajaModel abierta = co_await repo->abrir(m_apertura, montoInicial);
    if (!mounted()) co_return;
    // A refresh still waiting may have read the register before this opening; the bump makes it
    // drop that answer.
    ++m_generacion;
    setData(std::move(abierta));
    co_await refresh();
}

QCoro::Task<void> CajaController::registrarMovimiento(qint64 monto, QString nota, QString tipo) {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    co_await repo->registrarMovimiento(m_movimiento, monto, std::move(nota), std::move(tipo));
    if (!mounted()) co_return;
    co_await refresh();
}

QCoro::Task<CajaModel> CajaController::cerrar(qint64 montoFinalDeclarado) {
    auto self = keepAlive();
    auto repo = ref().readShared(cajaRepositoryProvider);
    // The register shown as open: a closing found applied by an earlier send is read back by it.
    std::optional<QString> abierta;
    // Two tests: the state may hold no value at all, or a value that says no register is open.
    // Either leaves abierta empty.
    if (const auto* caja = state().valueOrNull(); caja && *caja) abierta = (*caja)->id;
    CajaModel cerrada = co_await repo->cerrar(m_cierre, montoFinalDeclarado, abierta);
    if (mounted()) {
        ++m_generacion;
        setData(std::nullopt);
    }
    co_return cerrada;
}
