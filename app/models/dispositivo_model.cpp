#include "models/dispositivo_model.h"

#include "core/json/lectura.h"

namespace {

std::optional<QDateTime> horaLocalOpcional(const Json& obj, std::string_view clave) {
    const auto momento = leer::fechaHoraOpcional(obj, clave);
    return momento ? std::optional(momento->toLocalTime()) : std::nullopt;
}

}  // namespace

DispositivoModel DispositivoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    DispositivoModel d;
    d.id = leer::texto(obj, "id");
    d.nombre = leer::textoOpcional(obj, "nombre");
    d.primeraVezAt = leer::fechaHora(obj, "primera_vez_at").toLocalTime();
    d.ultimaVezAt = leer::fechaHora(obj, "ultima_vez_at").toLocalTime();
    d.desactivadoAt = horaLocalOpcional(obj, "desactivado_at");
    d.tieneCajaAbierta = leer::booleano(obj, "tiene_caja_abierta");
    d.cajaAbierta = leer::objetoOpcional(obj, "caja_abierta", [](const Json& caja) {
        return CajaAbiertaDispositivoModel{horaLocalOpcional(caja, "abierta_at"),
                                           leer::objetoOpcional(caja, "resumen", &CajaResumenModel::fromJson)};
    });
    return d;
}
