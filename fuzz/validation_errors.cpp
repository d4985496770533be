// Any body of an error answer that says JSON, as the screens turn it into messages.
#include "fuzz_comun.h"

#include "core/network/api_error.h"
#include "core/network/validation_errors.h"

#include <cstdlib>

namespace {

// What a value that is not text may take on screen: 200 bytes and the ellipsis.
constexpr qsizetype kMostrable = 203;

void exigir(bool condicion) {
    if (!condicion) std::abort();
}

bool esTexto(const Json* cuerpo, const char* clave) {
    return cuerpo && cuerpo->is_object() && cuerpo->contains(clave) && cuerpo->at(clave).is_string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const QByteArray cuerpo(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
    const ApiError error = ApiError::conRespuesta(422, {{"Content-Type", "application/json"}}, cuerpo);
    exigir(!error.message().isEmpty());

    const ValidationErrors v = ValidationErrors::fromRequestError(error);
    if (!esTexto(error.jsonBody(), "message")) exigir(v.message().toUtf8().size() <= kMostrable);
    for (const auto& [campo, mensaje] : v.errors()) {
        exigir(v.forField(campo).has_value());
        const Json& primero = error.jsonBody()->at("errors").at(campo.toStdString()).front();
        if (!primero.is_string()) exigir(mensaje.toUtf8().size() <= kMostrable);
    }
    return 0;
}
