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
//   // A filtered page: "page", then "estado" only when given, then "sin_venta" = 1 only when asked.
//   return rest::leido(m_client->get("/tenant/mercadopago/cobros",
//                                    rest::consulta({{"page", page}, {"estado", estado},
//                                                    {"sin_venta", rest::soloSi(sinVenta, 1)}})),
//                      rest::pagina(&PointCobroModel::fromJson));
//
// The client's request methods start at once and keep nothing of the caller, so a service method is a plain
// function returning the task (no coroutine of its own, no copy of the client to hold).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/json/lectura.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/api_response.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace rest {

// The answer's JSON made into a value by `lector` (const Json& -> T); a malformed record throws
// FormatoInvalido, a failed request its ApiError.
// The reader runs on the worker that reads answers (a list of many records takes longer than a frame lasts), and
// the answer is freed there once read; the value comes back to the caller's thread. A reader is a plain function of
// the JSON: it touches no other state.
template <typename Lector>
auto leido(QCoro::Task<ApiResponse> respuesta, Lector lector)
    -> QCoro::Task<std::decay_t<std::invoke_result_t<Lector&, const Json&>>> {
    auto r = std::make_unique<ApiResponse>(co_await std::move(respuesta));
    std::optional<std::decay_t<std::invoke_result_t<Lector&, const Json&>>> valor;
    co_await enElLectorDeRespuestas([&] {
        auto leida = std::move(r);
        valor.emplace(std::invoke(lector, leida->json()));
    });
    co_return std::move(*valor);
}

// What sees a record that could not be read, with the answer's raw bytes, before its failure is thrown: a
// diagnostic that writes down what came.
using SiIlegible = std::function<void(const std::exception& error, const QByteArray& crudo)>;

// As above; a failure of `lector` (also a body that is not JSON) is shown to `siIlegible`, when given, then thrown.
template <typename Lector>
auto leido(QCoro::Task<ApiResponse> respuesta, Lector lector, SiIlegible siIlegible)
    -> QCoro::Task<std::decay_t<std::invoke_result_t<Lector&, const Json&>>> {
    auto r = std::make_unique<ApiResponse>(co_await std::move(respuesta));
    std::optional<std::decay_t<std::invoke_result_t<Lector&, const Json&>>> valor;
    try {
        // As above; an answer that could not be read stays for `siIlegible`, on the caller's thread.
        co_await enElLectorDeRespuestas([&] {
            valor.emplace(std::invoke(lector, r->json()));
            r.reset();
        });
    } catch (const std::exception& error) {
        if (siIlegible) siIlegible(error, r->bytes());
        throw;
    }
    co_return std::move(*valor);
}

// The answer made into a value by `lector` when its body is a JSON object; none when it is anything else (no
// body, a text, null, a list): how the backend says there is nothing yet.
template <typename Lector>
auto siEsObjeto(QCoro::Task<ApiResponse> respuesta, Lector lector)
    -> QCoro::Task<std::optional<std::decay_t<std::invoke_result_t<Lector&, const Json&>>>> {
    auto r = std::make_unique<ApiResponse>(co_await std::move(respuesta));
    if (!r->isJson() || !r->json().is_object()) co_return std::nullopt;
    std::optional<std::decay_t<std::invoke_result_t<Lector&, const Json&>>> valor;
    co_await enElLectorDeRespuestas([&] {
        auto leida = std::move(r);
        valor.emplace(std::invoke(lector, leida->json()));
    });
    co_return valor;
}

// The request's outcome only (a failure is thrown; the body is not read). Any 2xx is success, also one whose
// body says JSON and does not parse: the write was applied, and retrying it would apply it again.
inline QCoro::Task<void> sinCuerpo(QCoro::Task<ApiResponse> respuesta) {
    try {
        co_await std::move(respuesta);
    } catch (const ApiError& error) {
        if (error.reason() != ApiError::Reason::Unreadable) throw;
    }
}

// The answer's raw bytes (a download asked with ResponseFormat::Bytes); empty when it has no body.
inline QCoro::Task<QByteArray> crudo(QCoro::Task<ApiResponse> respuesta) {
    const ApiResponse r = co_await std::move(respuesta);
    co_return r.bytes();
}

// A reader of the backend's list envelope whose items `fabrica` makes.
template <typename Fabrica>
auto pagina(Fabrica fabrica) {
    using T = std::decay_t<std::invoke_result_t<Fabrica&, const Json&>>;
    return [fabrica](const Json& json) { return PaginatedResponse<T>::fromJson(json, fabrica); };
}

// A reader of an answer that is a plain JSON list, each element made by `fabrica`; an object fails.
template <typename Fabrica>
auto lista(Fabrica fabrica) {
    return [fabrica](const Json& json) { return leer::lista(json, fabrica); };
}

// A reader of the list under `clave` of the answer's object (required), each element made by `fabrica`.
template <typename Fabrica>
auto listaEn(const char* clave, Fabrica fabrica) {
    return [clave, fabrica](const Json& json) { return leer::lista(leer::objeto(json), clave, fabrica); };
}

// The "message" text of an answered error whose body is a JSON object, if it has one: a refusal the backend
// explains, which a repository may turn into a result of its own.
inline std::optional<QString> mensajeDelRechazo(const ApiError& error) {
    if (!error.hasResponse()) return std::nullopt;
    const Json* cuerpo = error.jsonBody();
    if (!cuerpo || !cuerpo->is_object()) return std::nullopt;
    const auto mensaje = cuerpo->find("message");
    if (mensaje == cuerpo->end() || !mensaje->is_string()) return std::nullopt;
    return QString::fromStdString(mensaje->get<std::string>());
}

// One query parameter; a value of none leaves the parameter out of the query.
struct Parametro {
    Parametro(const char* clave, QString valor) : clave(QString::fromUtf8(clave)), valor(std::move(valor)) {}
    Parametro(const char* clave, std::optional<QString> valor)
        : clave(QString::fromUtf8(clave)), valor(std::move(valor)) {}
    Parametro(const char* clave, qint64 valor) : clave(QString::fromUtf8(clave)), valor(QString::number(valor)) {}
    Parametro(const char* clave, std::optional<qint64> valor)
        : clave(QString::fromUtf8(clave)), valor(valor ? std::optional(QString::number(*valor)) : std::nullopt) {}
    // A calendar date as year-month-day ("2024-02-29").
    Parametro(const char* clave, QDate valor)
        : clave(QString::fromUtf8(clave)), valor(valor.toString(QStringLiteral("yyyy-MM-dd"))) {}

    QString clave;
    std::optional<QString> valor;
};

// The query in the order written, without the parameters whose value is none.
inline QueryParams consulta(std::initializer_list<Parametro> parametros) {
    QueryParams query;
    for (const Parametro& p : parametros) {
        if (p.valor) query.append({p.clave, *p.valor});
    }
    return query;
}

// `valor` only when `condicion` holds: a flag sent as a parameter only when set ("sin_venta" = 1).
inline std::optional<qint64> soloSi(bool condicion, qint64 valor) {
    return condicion ? std::optional<qint64>(valor) : std::nullopt;
}

// `texto` only when it is given and not empty: a search sent only when something was typed.
inline std::optional<QString> noVacio(const std::optional<QString>& texto) {
    return texto && !texto->isEmpty() ? texto : std::nullopt;
}

// An optional text as a JSON value: the text, or null.
inline Json oNulo(const std::optional<QString>& texto) { return texto ? Json(*texto) : Json(nullptr); }
// An optional integer as a JSON value: the number, or null.
inline Json oNulo(std::optional<qint64> numero) { return numero ? Json(*numero) : Json(nullptr); }

}  // namespace rest
