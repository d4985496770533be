#pragma once
// Online first, offline when there is no answer: the one place that holds the try/catch and the
// esSinRespuesta test of every repository with an offline fallback.
//
//   co_return co_await primeroEnLinea(
//       [&] { return m_api.abrir(deviceId, monto, nombre); },          // the backend answered: its result or its error
//       [&] { return abrirOffline(deviceId, monto, nombre); },         // no answer at all: kept locally and queued
//       Operacion::escritura);
//
// `enLinea` and `sinConexion` return a QCoro::Task of the same type. Any failure other than "no answer" (an HTTP
// error, a malformed record) is thrown and the offline branch does not run. A write holds an EnVuelo for the
// whole of it, so quitting waits until it is registered or kept locally. The functions may capture by
// reference: they run while the caller awaits.
#include "core/async/en_vuelo.h"
#include "core/network/api_error.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

enum class Operacion { lectura, escritura };

namespace detalle_en_linea {
template <typename Tarea>
struct ValorDe;
template <typename T>
struct ValorDe<QCoro::Task<T>> {
    using type = T;
};
}  // namespace detalle_en_linea

template <typename EnLinea, typename SinConexion>
auto primeroEnLinea(EnLinea enLinea, SinConexion sinConexion, Operacion operacion = Operacion::lectura)
    -> QCoro::Task<typename detalle_en_linea::ValorDe<std::invoke_result_t<EnLinea&>>::type> {
    static_assert(std::is_same_v<std::invoke_result_t<EnLinea&>, std::invoke_result_t<SinConexion&>>,
                  "both branches give the same kind of task");
    std::optional<EnVuelo> enVuelo;
    if (operacion == Operacion::escritura) enVuelo.emplace();
    try {
        co_return co_await enLinea();
    } catch (const std::exception& e) {
        if (!esSinRespuesta(e)) throw;
    }
    co_return co_await sinConexion();
}
