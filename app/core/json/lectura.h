#pragma once
// Strict readers over Json. A missing required key or a value of another JSON type throws FormatoInvalido,
// whose ruta() names the key ("items[2].precio"), so one bad field fails the whole record and says where.
//
// Families, each with a value form f(valor) and key forms:
//   f(obj, clave)              required: absent, null or another type throws
//   fOpcional(obj, clave)      absent or null -> std::nullopt; another type throws
//   f(obj, clave, porDefecto)  absent or null -> porDefecto; another type throws
#include "core/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace leer {

namespace detalle {
// The value under `clave`, or nullptr when the key is absent. Throws when `obj` is not an object.
const Json* buscar(const Json& obj, std::string_view clave);
// The value under `clave`; throws when absent.
const Json& requerido(const Json& obj, std::string_view clave);
// The value under `clave`, or nullptr when absent or null.
const Json* presente(const Json& obj, std::string_view clave);
[[noreturn]] void fallar(const char* esperado, const Json& llego);
std::string rutaDeElemento(std::size_t indice);

// Runs `f`, putting `prefijo` in front of the path of any failure. A JSON library error raised by a
// hand-written reader becomes a FormatoInvalido as well, so callers only ever see one kind of failure.
template <typename F>
decltype(auto) enRuta(std::string_view prefijo, F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (const FormatoInvalido& e) {
        throw e.dentroDe(prefijo);
    } catch (const nlohmann::json::exception& e) {
        throw FormatoInvalido(std::string(prefijo), e.what());
    }
}

template <typename F>
using Resultado = std::decay_t<std::invoke_result_t<F&, const Json&>>;
}  // namespace detalle

// Text: a JSON string.
QString texto(const Json& valor);
QString texto(const Json& obj, std::string_view clave);
std::optional<QString> textoOpcional(const Json& obj, std::string_view clave);
QString texto(const Json& obj, std::string_view clave, const QString& porDefecto);

// Whole numbers: a JSON integer literal only (1.0, "1" and true are refused), within 64 bits.
qint64 entero(const Json& valor);
qint64 entero(const Json& obj, std::string_view clave);
std::optional<qint64> enteroOpcional(const Json& obj, std::string_view clave);
qint64 entero(const Json& obj, std::string_view clave, qint64 porDefecto);

// Any JSON number, truncated toward zero (12.9 -> 12, -12.9 -> -12); text is refused.
qint64 enteroTruncado(const Json& valor);
qint64 enteroTruncado(const Json& obj, std::string_view clave);
std::optional<qint64> enteroTruncadoOpcional(const Json& obj, std::string_view clave);
qint64 enteroTruncado(const Json& obj, std::string_view clave, qint64 porDefecto);

// Any JSON number as a double (rates, percentages with decimals).
double numero(const Json& valor);
double numero(const Json& obj, std::string_view clave);
std::optional<double> numeroOpcional(const Json& obj, std::string_view clave);
double numero(const Json& obj, std::string_view clave, double porDefecto);

// true or false only (0 and 1 are refused).
bool booleano(const Json& valor);
bool booleano(const Json& obj, std::string_view clave);
std::optional<bool> booleanoOpcional(const Json& obj, std::string_view clave);
bool booleano(const Json& obj, std::string_view clave, bool porDefecto);

// ISO-8601 text (see parsearFechaIso in core/json/fecha_iso.h).
QDateTime fechaHora(const Json& valor);
QDateTime fechaHora(const Json& obj, std::string_view clave);
std::optional<QDateTime> fechaHoraOpcional(const Json& obj, std::string_view clave);

// An instant to be shown (a record's "created_at"): read as fechaHora, in the machine's local time.
QDateTime horaLocal(const Json& obj, std::string_view clave);
std::optional<QDateTime> horaLocalOpcional(const Json& obj, std::string_view clave);

// A date-only field (a birth date, a dose's day): the calendar day as written, at local midnight, whatever time
// or zone follows it ("2025-03-10T00:00:00.000000Z" is 10/03 in every zone). The whole text must still read as
// ISO-8601.
QDateTime dia(const Json& valor);
QDateTime dia(const Json& obj, std::string_view clave);
std::optional<QDateTime> diaOpcional(const Json& obj, std::string_view clave);

// Objects. The value form checks the shape and hands the same value back.
const Json& objeto(const Json& valor);
const Json& objeto(const Json& obj, std::string_view clave);
// Absent or null -> nullptr; another type throws. The pointer refers into `obj`.
const Json* objetoOpcional(const Json& obj, std::string_view clave);

// An object read by `lector` (a function of const Json&), failures prefixed with the key.
template <typename F>
detalle::Resultado<F> objeto(const Json& obj, std::string_view clave, F&& lector) {
    const Json& valor = objeto(obj, clave);
    return detalle::enRuta(clave, [&] { return std::invoke(lector, valor); });
}

// Absent or null -> std::nullopt; another type than an object throws.
template <typename F>
std::optional<detalle::Resultado<F>> objetoOpcional(const Json& obj, std::string_view clave, F&& lector) {
    const Json* valor = objetoOpcional(obj, clave);
    if (!valor) return std::nullopt;
    return detalle::enRuta(clave, [&] { return std::invoke(lector, *valor); });
}

// The optional text `clave` of the optional object `registro` (a related record's name: "proveedor" -> "nombre"):
// std::nullopt when either is absent or null.
std::optional<QString> textoOpcionalEn(const Json& obj, std::string_view registro, std::string_view clave);

// Lenient: anything that is not an object (absent, null, text, a list...) -> std::nullopt.
// A present object is still read strictly.
template <typename F>
std::optional<detalle::Resultado<F>> objetoSiHay(const Json& obj, std::string_view clave, F&& lector) {
    const Json* valor = detalle::buscar(obj, clave);
    if (!valor || !valor->is_object()) return std::nullopt;
    return detalle::enRuta(clave, [&] { return std::invoke(lector, *valor); });
}

// Lists: every element goes through `lector`, in order; one bad element fails the list ("items[2]...").
template <typename F>
QList<detalle::Resultado<F>> lista(const Json& valor, F&& lector) {
    if (!valor.is_array()) detalle::fallar("una lista", valor);
    QList<detalle::Resultado<F>> elementos;
    elementos.reserve(static_cast<qsizetype>(valor.size()));
    std::size_t indice = 0;
    for (const Json& elemento : valor) {
        elementos.append(
            detalle::enRuta(detalle::rutaDeElemento(indice), [&] { return std::invoke(lector, elemento); }));
        ++indice;
    }
    return elementos;
}

template <typename F>
QList<detalle::Resultado<F>> lista(const Json& obj, std::string_view clave, F&& lector) {
    const Json& valor = detalle::requerido(obj, clave);
    return detalle::enRuta(clave, [&] { return lista(valor, lector); });
}

// Absent or null -> std::nullopt (not an empty list); another type throws.
template <typename F>
std::optional<QList<detalle::Resultado<F>>> listaOpcional(const Json& obj, std::string_view clave, F&& lector) {
    const Json* valor = detalle::presente(obj, clave);
    if (!valor) return std::nullopt;
    return detalle::enRuta(clave, [&] { return lista(*valor, lector); });
}

}  // namespace leer
