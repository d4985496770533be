#pragma once
// The JSON type of the whole application: keeps key order and tells 1 from 1.0.
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

// JSON from outside the program (answers, error bodies, stored files, links) is parsed and shown only
// through parsearJsonExterno and jsonAcotado.

// The deepest nesting of lists and objects accepted from outside. The backend's answers nest a few levels
// (the sign-in answer, a user with its list of roles, is four); 64 leaves ample room while the recursive
// copy, comparison and dump of a value stay far from the stack's end.
inline constexpr int kProfundidadMaximaJson = 64;

// As Json::parse(texto, nullptr, false): the value, or a discarded value (is_discarded()) when the text is
// not JSON. Also discarded, before anything is built, when lists and objects nest deeper than
// kProfundidadMaximaJson (the ordered type copies every earlier member as an object grows: on deep nesting
// that takes quadratic time and overflows the stack), and when the text holds a NUL byte (never part of
// JSON text; the library would take it for the end).
Json parsearJsonExterno(std::string_view texto);
Json parsearJsonExterno(const QByteArray& bytes);

// The compact JSON form of `valor` (as dump() writes it, invalid UTF-8 replaced) for showing to a person:
// at most `largoMaximo` bytes, cut on a character boundary and ended with "…" when longer. Only what is
// shown is written, and every level writes at least one byte, so neither a huge nor a deep value costs
// more than the limit.
std::string jsonAcotado(const Json& valor, std::size_t largoMaximo = 200);

// An outside body (an answer, an error's body) or a text read from one, as written to the log: whole up to
// `largoMaximo` bytes (characters for a text); longer, its beginning cut on a character boundary and then
// "… (<whole length> bytes)". A failing answer can be megabytes and be asked for again every few seconds.
inline constexpr qsizetype kLargoEnElRegistro = 4096;
QString cuerpoParaElRegistro(const QByteArray& cuerpo, qsizetype largoMaximo = kLargoEnElRegistro);
QString textoParaElRegistro(const QString& texto, qsizetype largoMaximo = kLargoEnElRegistro);

// A record read strictly from JSON did not have the expected shape.
// `ruta()` names where (for example "data[2].precio"), `problema()` what was wrong; what() joins both.
class FormatoInvalido : public std::runtime_error {
public:
    explicit FormatoInvalido(const std::string& detalle) : std::runtime_error(detalle), m_problema(detalle) {}
    FormatoInvalido(std::string ruta, std::string problema)
        : std::runtime_error(ruta.empty() ? problema : ruta + ": " + problema),
          m_ruta(std::move(ruta)),
          m_problema(std::move(problema)) {}

    const std::string& ruta() const noexcept { return m_ruta; }
    const std::string& problema() const noexcept { return m_problema; }

    // The same failure seen from the enclosing value: "precio" inside "items[2]" is "items[2].precio".
    FormatoInvalido dentroDe(std::string_view prefijo) const {
        std::string ruta(prefijo);
        if (!m_ruta.empty()) {
            if (m_ruta.front() != '[' && !ruta.empty()) ruta += '.';
            ruta += m_ruta;
        }
        return FormatoInvalido(std::move(ruta), m_problema);
    }

private:
    std::string m_ruta;
    std::string m_problema;
};

// Text crosses between Qt and the JSON library as UTF-8.
inline QString desdeUtf8(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}
inline std::string aUtf8(const QString& texto) { return texto.toStdString(); }

// Lets a QString go straight into a Json value (`cuerpo["nombre"] = nombre;`) and come out of a JSON text.
template <>
struct nlohmann::adl_serializer<QString> {
    template <typename BasicJson>
    static void to_json(BasicJson& j, const QString& texto) {
        j = texto.toStdString();
    }
    template <typename BasicJson>
    static void from_json(const BasicJson& j, QString& texto) {
        if (!j.is_string()) throw FormatoInvalido("se esperaba texto");
        texto = desdeUtf8(j.template get_ref<const std::string&>());
    }
};
