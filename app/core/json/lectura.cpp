/*
 * Reads typed values out of JSON and throws FormatoInvalido when the shape is not the expected
 * one. A family is built around a value form that checks the type and converts; its key forms find
 * the member and pass it on through requeridoCon or opcionalCon. Forms with a default rest on the
 * optional ones. The object readers do the lookup themselves because they return a reference or
 * pointer into the caller's JSON, which must outlive the result.
 */
#include "core/json/lectura.h"

#include "core/json/fecha_iso.h"

#include <cmath>
#include <limits>

namespace leer {

namespace detalle {

namespace {
const char* nombreDeTipo(const Json& valor) {
    switch (valor.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "un objeto";
    case Json::value_t::array:
        return "una lista";
    case Json::value_t::string:
        return "texto";
    case Json::value_t::boolean:
        return "un booleano";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "un número entero";
    case Json::value_t::number_float:
        return "un número con decimales";
    // Discarded values, which parsearJsonExterno returns for text it rejects, end up here.
    default:
        return "otro tipo";
    }
}
}  // namespace

// Always throws, which is why entero and enteroTruncado can end on a call to it without a return.
// The path is left empty because only the value is known here.
void fallar(const char* esperado, const Json& llego) {
    throw FormatoInvalido(std::string(), std::string("se esperaba ") + esperado + ", llegó " + nombreDeTipo(llego));
}

// The pointer leads into obj and lasts only while obj lives unchanged. A member holding null is
// still found; nullptr means the key is absent. Anything but an object throws.
const Json* buscar(const Json& obj, std::string_view clave) {
    if (!obj.is_object()) fallar("un objeto", obj);
    const auto it = obj.find(std::string(clave));
    return it == obj.end() ? nullptr : &*it;
}

// Checks only that the key exists. A null passes and is refused later by the value form, for
// example with "se esperaba texto, llegó null".
const Json& requerido(const Json& obj, std::string_view clave) {
    const Json* valor = buscar(obj, clave);
    if (!valor) throw FormatoInvalido(std::string(clave), "falta la clave");
    return *valor;
}

// Treats an absent key and a null alike, the rule behind the optional forms and the defaults.
const Json* presente(const Json& obj, std::string_view clave) {
    const Json* valor = buscar(obj, clave);
    return valor && !valor->is_null() ? valor : nullptr;
}

std::string rutaDeElemento(std::size_t indice) { return "[" + std::to_string(indice) + "]"; }

}  // namespace detalle

namespace {
using detalle::enRuta;
using detalle::presente;
using detalle::requerido;

// The three key forms of one family, built from its value form.
template <typename T, typename Lector>
T requeridoCon(const Json& obj, std::string_view clave, Lector lector) {
    // The lookup stays outside enRuta because the error for a missing key already carries the key
    // as its path.
    const Json& valor = requerido(obj, clave);
    return enRuta(clave, [&] { return lector(valor); });
}

template <typename T, typename Lector>
std::optional<T> opcionalCon(const Json& obj, std::string_view clave, Lector lector) {
    // Only an absent or null member gives none; a member of the wrong type still throws, so bad
    // data is not taken for missing data.
    const Json* valor = presente(obj, clave);
    if (!valor) return std::nullopt;
    return enRuta(clave, [&] { return lector(*valor); });
}
}  // namespace

// --- text

QString texto(const Json& valor) {
    if (!valor.is_string()) detalle::fallar("texto", valor);
    return desdeUtf8(valor.get_ref<const std::string&>());
}
QString texto(const Json& obj, std::string_view clave) {
    return requeridoCon<QString>(obj, clave, [](const Json& v) { return texto(v); });
}
std::optional<QString> textoOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<QString>(obj, clave, [](const Json& v) { return texto(v); });
}
QString texto(const Json& obj, std::string_view clave, const QString& porDefecto) {
    // The default replaces an absent or null member, not an empty text, which is returned as it
    // is.
    return textoOpcional(obj, clave).value_or(porDefecto);
}

// --- integers

qint64 entero(const Json& valor) {
    // Must come before the is_number_integer test, which is true for unsigned values too. Without
    // it, 9223372036854775808 would wrap to a negative number instead of being refused.
    if (valor.is_number_unsigned()) {
        const auto sinSigno = valor.get<std::uint64_t>();
        if (sinSigno > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw FormatoInvalido(std::string(), "número entero fuera de rango");
        return static_cast<qint64>(sinSigno);
    }
    // A number written with decimals is refused even when it is whole: 1.0 fails here, while
    // enteroTruncado takes it.
    if (valor.is_number_integer()) return valor.get<std::int64_t>();
    detalle::fallar("un número entero", valor);
}
qint64 entero(const Json& obj, std::string_view clave) {
    return requeridoCon<qint64>(obj, clave, [](const Json& v) { return entero(v); });
}
std::optional<qint64> enteroOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<qint64>(obj, clave, [](const Json& v) { return entero(v); });
}
qint64 entero(const Json& obj, std::string_view clave, qint64 porDefecto) {
    return enteroOpcional(obj, clave).value_or(porDefecto);
}

qint64 enteroTruncado(const Json& valor) {
    if (valor.is_number_float()) {
        const double d = valor.get<double>();
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        constexpr double limite = 9223372036854775808.0;
        // The range is checked before the cast because converting a double that does not fit is
        // undefined behaviour. The lower end is allowed, since -2^63 is itself a qint64; NaN needs
        // isfinite, as it passes both comparisons.
        if (!std::isfinite(d) || d >= limite || d < -limite)
            throw FormatoInvalido(std::string(), "número fuera de rango");
        // Drops the decimals toward zero: 12.9 gives 12 and -12.9 gives -12.
        return static_cast<qint64>(std::trunc(d));
    }
    // Integers skip the double, which could not hold those above 2^53 exactly, and get the range
    // check of entero.
    if (valor.is_number()) return entero(valor);
    detalle::fallar("un número", valor);
}
qint64 enteroTruncado(const Json& obj, std::string_view clave) {
    return requeridoCon<qint64>(obj, clave, [](const Json& v) { return enteroTruncado(v); });
}
std::optional<qint64> enteroTruncadoOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<qint64>(obj, clave, [](const Json& v) { return enteroTruncado(v); });
}
qint64 enteroTruncado(const Json& obj, std::string_view clave, qint64 porDefecto) {
    return enteroTruncadoOpcional(obj, clave).value_or(porDefecto);
}

// --- decimals

double numero(const Json& valor) {
    // Integers are accepted as well, so 7 and 7.0 both give 7.0.
    if (!valor.is_number()) detalle::fallar("un número", valor);
    return valor.get<double>();
}
double numero(const Json& obj, std::string_view clave) {
    return requeridoCon<double>(obj, clave, [](const Json& v) { return numero(v); });
}
std::optional<double> numeroOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<double>(obj, clave, [](const Json& v) { return numero(v); });
}
double numero(const Json& obj, std::string_view clave, double porDefecto) {
    return numeroOpcional(obj, clave).value_or(porDefecto);
}

// --- booleans

bool booleano(const Json& valor) {
    // No conversion is tried: 0, 1 and "true" are refused.
    if (!valor.is_boolean()) detalle::fallar("un booleano", valor);
    return valor.get<bool>();
}
bool booleano(const Json& obj, std::string_view clave) {
    return requeridoCon<bool>(obj, clave, [](const Json& v) { return booleano(v); });
}
std::optional<bool> booleanoOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<bool>(obj, clave, [](const Json& v) { return booleano(v); });
}
bool booleano(const Json& obj, std::string_view clave, bool porDefecto) {
    return booleanoOpcional(obj, clave).value_or(porDefecto);
}

// --- date-times

QDateTime fechaHora(const Json& valor) {
    if (!valor.is_string()) detalle::fallar("una fecha y hora ISO-8601", valor);
    const QString textoFecha = desdeUtf8(valor.get_ref<const std::string&>());
    const auto fecha = parsearFechaIso(textoFecha);
    // The rejected text is quoted in the message, so the failure shows what was received.
    if (!fecha) throw FormatoInvalido(std::string(), "fecha y hora no válida: \"" + aUtf8(textoFecha) + "\"");
    return *fecha;
}
QDateTime fechaHora(const Json& obj, std::string_view clave) {
    return requeridoCon<QDateTime>(obj, clave, [](const Json& v) { return fechaHora(v); });
}
std::optional<QDateTime> fechaHoraOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<QDateTime>(obj, clave, [](const Json& v) { return fechaHora(v); });
}

QDateTime horaLocal(const Json& obj, std::string_view clave) {
    // Keeps the instant and changes only the zone it is shown in; a text without a zone is already
    // local.
    return requeridoCon<QDateTime>(obj, clave, [](const Json& v) { return fechaHora(v).toLocalTime(); });
}
std::optional<QDateTime> horaLocalOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<QDateTime>(obj, clave, [](const Json& v) { return fechaHora(v).toLocalTime(); });
}

QDateTime dia(const Json& valor) {
    // A backend that keeps the day as a timestamp writes midnight in UTC: read in Argentina as an instant, it is
    // the evening before. The text is checked whole, then its first ten characters are the day.
    (void)fechaHora(valor);
    // The check above guarantees that the text starts with a valid yyyy-MM-dd. So
    // "2024-03-05T00:00:00Z" stays 5 March, whereas horaLocal on a UTC-3 machine would give 21:00
    // on the 4th.
    const QDate escrito = QDate::fromString(desdeUtf8(valor.get_ref<const std::string&>()).left(10), Qt::ISODate);
    // Takes the first moment of the day in the machine's zone, which also works where a clock
    // change skips midnight.
    return escrito.startOfDay();
}
QDateTime dia(const Json& obj, std::string_view clave) {
    return requeridoCon<QDateTime>(obj, clave, [](const Json& v) { return dia(v); });
}
std::optional<QDateTime> diaOpcional(const Json& obj, std::string_view clave) {
    return opcionalCon<QDateTime>(obj, clave, [](const Json& v) { return dia(v); });
}

// --- objects

const Json& objeto(const Json& valor) {
    if (!valor.is_object()) detalle::fallar("un objeto", valor);
    return valor;
}
const Json& objeto(const Json& obj, std::string_view clave) {
    const Json& valor = requerido(obj, clave);
    // The explicit return type matters: without it the lambda would return a copy of the object,
    // and the caller would be left with a reference to a temporary.
    return enRuta(clave, [&]() -> const Json& { return objeto(valor); });
}
const Json* objetoOpcional(const Json& obj, std::string_view clave) {
    const Json* valor = presente(obj, clave);
    if (!valor) return nullptr;
    return &enRuta(clave, [&]() -> const Json& { return objeto(*valor); });
}

// The reader yields an optional inside another, which value_or flattens: an absent record and an
// absent text both give none. A record that is not an object still throws.
std::optional<QString> textoOpcionalEn(const Json& obj, std::string_view registro, std::string_view clave) {
    return objetoOpcional(obj, registro, [clave](const Json& o) { return textoOpcional(o, clave); })
        .value_or(std::nullopt);
}

}  // namespace leer
