/*
 * Reads three periods of one shape, a total and a count, with the same reader. Each period and
 * both its numbers are required, so a period without activity has to arrive as zeros, not be left
 * out.
 */
#include "models/cliente_estadisticas_model.h"

#include "core/json/lectura.h"

ClienteResumenPeriodo ClienteResumenPeriodo::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    return ClienteResumenPeriodo{.total = leer::entero(obj, "total"), .cantidad = leer::entero(obj, "cantidad")};
}

ClienteEstadisticasModel ClienteEstadisticasModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    return ClienteEstadisticasModel{.hoy = leer::objeto(obj, "hoy", &ClienteResumenPeriodo::fromJson),
                                    .mes = leer::objeto(obj, "mes", &ClienteResumenPeriodo::fromJson),
                                    .anio = leer::objeto(obj, "anio", &ClienteResumenPeriodo::fromJson)};
}
