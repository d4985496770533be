#pragma once
// The shape of a REST call of an area's API service: one or two lines, the path, the keys and the query in
// plain sight, the answer read by the model's own reader.
//
//   // POST "/caja/abrir": "monto_inicial", "device_id", "nombre_dispositivo".
//   QCoro::Task<CajaModel> CajaApiService::abrir(QString deviceId, qint64 monto, std::optional<QString> nombre) const {
//       return rest::leido(m_client->post("/caja/abrir", Json{{"monto_inicial", monto}, {"device_id", deviceId},
//                                                           {"nombre_dispositivo", rest::oNulo(nombre)}}),
//                          &CajaModel::fromJson);
//   }
//   // A list page: rest::pagina(&CajaModel::fromJson) reads the backend's envelope.
//
// The client's request methods start at once and keep nothing of the caller, so a service method is a plain
// function returning the task (no coroutine of its own, no copy of the client to hold).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/api_response.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace rest {

// The answer's JSON made into a value by `lector` (const Json& -> T); a malformed record throws
// FormatoInvalido, a failed request its ApiError.
template <typename Lector>
auto leido(QCoro::Task<ApiResponse> respuesta, Lector lector)
    -> QCoro::Task<std::decay_t<std::invoke_result_t<Lector&, const Json&>>> {
    const ApiResponse r = co_await std::move(respuesta);
    co_return std::invoke(lector, r.json());
}

// The request's outcome only (a failure is thrown; the body is not read).
inline QCoro::Task<void> sinCuerpo(QCoro::Task<ApiResponse> respuesta) { co_await std::move(respuesta); }

// A reader of the backend's list envelope whose items `fabrica` makes.
template <typename Fabrica>
auto pagina(Fabrica fabrica) {
    using T = std::decay_t<std::invoke_result_t<Fabrica&, const Json&>>;
    return [fabrica](const Json& json) { return PaginatedResponse<T>::fromJson(json, fabrica); };
}

// An optional text as a JSON value: the text, or null.
inline Json oNulo(const std::optional<QString>& texto) { return texto ? Json(*texto) : Json(nullptr); }

}  // namespace rest
