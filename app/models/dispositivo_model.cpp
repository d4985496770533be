/*
 * Reads one installation and, nested inside it, the register it has open with that register's
 * summary. Each nested level may be absent on its own.
 */
#include "models/dispositivo_model.h"

#include "core/json/lectura.h"

DispositivoModel DispositivoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    DispositivoModel d;
    d.id = leer::texto(obj, "id");
    d.nombre = leer::textoOpcional(obj, "nombre");
    d.primeraVezAt = leer::horaLocal(obj, "primera_vez_at");
    d.ultimaVezAt = leer::horaLocal(obj, "ultima_vez_at");
    d.desactivadoAt = leer::horaLocalOpcional(obj, "desactivado_at");
    d.tieneCajaAbierta = leer::booleano(obj, "tiene_caja_abierta");
    d.cajaAbierta = leer::objetoOpcional(obj, "caja_abierta", [](const Json& caja) {
        // Filled by position, so the values must follow the member order of
        // CajaAbiertaDispositivoModel: opening time, then summary.
        return CajaAbiertaDispositivoModel{leer::horaLocalOpcional(caja, "abierta_at"),
                                           leer::objetoOpcional(caja, "resumen", &CajaResumenModel::fromJson)};
    });
    return d;
}
