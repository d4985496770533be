/*
 * Turns one month's JSON object into a value; a partial object never gets out, since a failed read
 * throws before the return.
 */
#include "models/estadistica_mensual_model.h"

#include "core/json/lectura.h"

EstadisticaMensualModel EstadisticaMensualModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    EstadisticaMensualModel m;
    m.anio = leer::entero(obj, "anio");
    m.mes = leer::entero(obj, "mes");
    m.total = leer::entero(obj, "total");
    m.cantidad = leer::entero(obj, "cantidad");
    return m;
}
