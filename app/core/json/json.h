#pragma once
// The JSON type of the whole application: keeps key order and tells 1 from 1.0.
#include <nlohmann/json.hpp>

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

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
