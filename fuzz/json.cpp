// The parse of outside JSON, the strict readers over any value it gives, and the shortened form shown to
// people.
#include "fuzz_comun.h"

#include "core/json/json.h"
#include "core/json/lectura.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The nesting of `valor`, counted no further than `tope`.
int profundidad(const nlohmann::json& valor, int tope) {
    if (!valor.is_structured() || tope == 0) return 0;
    int mayor = 0;
    for (const auto& hijo : valor) mayor = std::max(mayor, profundidad(hijo, tope - 1));
    return mayor + 1;
}

void exigir(bool condicion) {
    if (!condicion) std::abort();
}

// Every value form of the readers.
void leerValor(const Json& v) {
    fuzz::leyendo([&] { leer::texto(v); });
    fuzz::leyendo([&] { leer::entero(v); });
    fuzz::leyendo([&] { leer::enteroTruncado(v); });
    fuzz::leyendo([&] { leer::numero(v); });
    fuzz::leyendo([&] { leer::booleano(v); });
    fuzz::leyendo([&] { leer::fechaHora(v); });
    fuzz::leyendo([&] { leer::objeto(v); });
    fuzz::leyendo([&] { leer::lista(v, [](const Json& e) { return leer::enteroTruncado(e); }); });
    fuzz::leyendo([&] { leer::lista(v, [](const Json& e) { return leer::texto(e); }); });
}

// Every key form, on `clave` of `obj`.
void leerClave(const Json& obj, std::string_view clave) {
    fuzz::leyendo([&] { leer::texto(obj, clave); });
    fuzz::leyendo([&] { leer::textoOpcional(obj, clave); });
    fuzz::leyendo([&] { leer::texto(obj, clave, QStringLiteral("x")); });
    fuzz::leyendo([&] { leer::entero(obj, clave); });
    fuzz::leyendo([&] { leer::enteroOpcional(obj, clave); });
    fuzz::leyendo([&] { leer::entero(obj, clave, 7); });
    fuzz::leyendo([&] { leer::enteroTruncado(obj, clave); });
    fuzz::leyendo([&] { leer::enteroTruncadoOpcional(obj, clave); });
    fuzz::leyendo([&] { leer::enteroTruncado(obj, clave, 7); });
    fuzz::leyendo([&] { leer::numero(obj, clave); });
    fuzz::leyendo([&] { leer::numeroOpcional(obj, clave); });
    fuzz::leyendo([&] { leer::numero(obj, clave, 1.5); });
    fuzz::leyendo([&] { leer::booleano(obj, clave); });
    fuzz::leyendo([&] { leer::booleanoOpcional(obj, clave); });
    fuzz::leyendo([&] { leer::booleano(obj, clave, true); });
    fuzz::leyendo([&] { leer::fechaHora(obj, clave); });
    fuzz::leyendo([&] { leer::fechaHoraOpcional(obj, clave); });
    fuzz::leyendo([&] { leer::objeto(obj, clave); });
    fuzz::leyendo([&] { leer::objetoOpcional(obj, clave); });
    const auto claves = [](const Json& o) { return o.size(); };
    fuzz::leyendo([&] { leer::objeto(obj, clave, claves); });
    fuzz::leyendo([&] { leer::objetoOpcional(obj, clave, claves); });
    fuzz::leyendo([&] { leer::objetoSiHay(obj, clave, claves); });
    const auto numero = [](const Json& e) { return leer::entero(e); };
    fuzz::leyendo([&] { leer::lista(obj, clave, numero); });
    fuzz::leyendo([&] { leer::listaOpcional(obj, clave, numero); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view texto = fuzz::texto(datos, largo);
    const Json valor = parsearJsonExterno(texto);

    // The plain type has no deep copies: it says whether the text is JSON and how deep it nests. It takes a
    // NUL byte for the end of the text, which the safe parse refuses.
    const nlohmann::json plano = nlohmann::json::parse(texto.begin(), texto.end(), nullptr, false);
    const bool esJson = !plano.is_discarded() && texto.find('\0') == std::string_view::npos;
    const bool demasiadoHondo = esJson && profundidad(plano, kProfundidadMaximaJson + 1) > kProfundidadMaximaJson;
    exigir(valor.is_discarded() == (!esJson || demasiadoHondo));
    if (valor.is_discarded()) return 0;
    exigir(nlohmann::json::parse(valor.dump()) == plano);

    const std::string corto = jsonAcotado(valor);
    const std::string entero = valor.dump(-1, ' ', false, Json::error_handler_t::replace);
    exigir(entero.size() <= 200 ? corto == entero : corto.size() <= 200 + std::string("…").size());

    leerValor(valor);
    if (valor.is_object()) {
        for (const auto& [clave, miembro] : valor.items()) {
            leerClave(valor, clave);
            leerValor(miembro);
        }
        leerClave(valor, "clave que no está");
    } else if (valor.is_array()) {
        for (const Json& elemento : valor) leerValor(elemento);
    }
    return 0;
}
