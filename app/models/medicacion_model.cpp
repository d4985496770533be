/*
 * Reads one medication of a pet from JSON. The active flag and the end date are read
 * independently: neither is derived from the other, so an entry can be active and have an end
 * date.
 */
#include "models/medicacion_model.h"

#include "core/json/lectura.h"

MedicacionModel MedicacionModel::fromJson(const Json& json) {
    leer::objeto(json);
    MedicacionModel m;
    m.id = leer::texto(json, "id");
    m.medicamento = leer::texto(json, "medicamento");
    m.activa = leer::booleano(json, "activa", true);
    m.dosis = leer::textoOpcional(json, "dosis");
    m.frecuencia = leer::textoOpcional(json, "frecuencia");
    m.desde = leer::diaOpcional(json, "desde");
    m.hasta = leer::diaOpcional(json, "hasta");
    m.indicaciones = leer::textoOpcional(json, "indicaciones");
    return m;
}
