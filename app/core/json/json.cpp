#include "core/json/json.h"

#include <algorithm>

namespace {

// Whether lists and objects nest deeper than `limite`, counting brackets outside strings, or the text holds
// a NUL byte. The count is exact for valid JSON; on other text the parser stops at the first error, before
// which the count is exact as well, so the parser never builds deeper than the limit.
bool fueraDeLimite(std::string_view texto, int limite) {
    int profundidad = 0;
    bool enTexto = false;
    bool escapado = false;
    for (const char c : texto) {
        if (c == '\0') return true;
        if (enTexto) {
            if (escapado)
                escapado = false;
            else if (c == '\\')
                escapado = true;
            else if (c == '"')
                enTexto = false;
        } else if (c == '"') {
            enTexto = true;
        } else if (c == '[' || c == '{') {
            if (++profundidad > limite) return true;
        } else if ((c == ']' || c == '}') && profundidad > 0) {
            --profundidad;
        }
    }
    return false;
}

std::string textoJson(std::string_view texto) {
    return Json(std::string(texto)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes the JSON form of `valor` until `salida` holds more than `largo` bytes.
void escribir(const Json& valor, std::size_t largo, std::string& salida) {
    if (salida.size() > largo) return;
    // Never more of a text than can still be shown (escaping only lengthens it): one byte past the limit
    // is enough for the cut to happen.
    const auto texto = [&](const std::string& t) {
        const std::size_t resto = largo + 1 - std::min(salida.size(), largo + 1);
        salida += textoJson(std::string_view(t).substr(0, resto));
    };
    switch (valor.type()) {
    case Json::value_t::array: {
        salida += '[';
        bool primero = true;
        for (const Json& elemento : valor) {
            if (salida.size() > largo) return;
            if (!primero) salida += ',';
            primero = false;
            escribir(elemento, largo, salida);
        }
        salida += ']';
        return;
    }
    case Json::value_t::object: {
        salida += '{';
        bool primero = true;
        for (const auto& [clave, miembro] : valor.items()) {
            if (salida.size() > largo) return;
            if (!primero) salida += ',';
            primero = false;
            texto(clave);
            salida += ':';
            escribir(miembro, largo, salida);
        }
        salida += '}';
        return;
    }
    case Json::value_t::string:
        texto(valor.get_ref<const std::string&>());
        return;
    default:
        salida += valor.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
}

}  // namespace

Json parsearJsonExterno(std::string_view texto) {
    if (fueraDeLimite(texto, kProfundidadMaximaJson)) return Json(Json::value_t::discarded);
    return Json::parse(texto.begin(), texto.end(), nullptr, /*allow_exceptions=*/false);
}

Json parsearJsonExterno(const QByteArray& bytes) {
    return parsearJsonExterno(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string jsonAcotado(const Json& valor, std::size_t largoMaximo) {
    std::string salida;
    escribir(valor, largoMaximo, salida);
    if (salida.size() <= largoMaximo) return salida;
    std::size_t corte = largoMaximo;
    while (corte > 0 && (static_cast<unsigned char>(salida[corte]) & 0xC0) == 0x80) --corte;
    salida.resize(corte);
    return salida + "…";
}

QString cuerpoParaElRegistro(const QByteArray& cuerpo, qsizetype largoMaximo) {
    if (cuerpo.size() <= largoMaximo) return QString::fromUtf8(cuerpo);
    qsizetype corte = largoMaximo;
    // Back to the first byte of the character the limit falls in (a character has at most three more).
    for (int i = 0; i < 3 && corte > 0 && (static_cast<unsigned char>(cuerpo[corte]) & 0xC0) == 0x80; ++i) --corte;
    return QString::fromUtf8(cuerpo.first(corte)) + QStringLiteral("… (%1 bytes)").arg(cuerpo.size());
}

QString textoParaElRegistro(const QString& texto, qsizetype largoMaximo) {
    if (texto.size() <= largoMaximo) return texto;
    qsizetype corte = largoMaximo;
    if (corte > 0 && texto.at(corte - 1).isHighSurrogate()) --corte;
    return texto.first(corte) + QStringLiteral("… (%1 caracteres)").arg(texto.size());
}
