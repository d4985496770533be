/*
 * Copies the status key by key; an empty object gives a value equal to a default-constructed
 * ArcaEstado, so callers see it as invoicing switched off.
 */
#include "models/arca_estado.h"

#include "core/json/lectura.h"

ArcaEstado ArcaEstado::fromJson(const Json& json) {
    leer::objeto(json);
    ArcaEstado e;
    e.activo = leer::booleano(json, "activo", false);
    e.ambiente = leer::textoOpcional(json, "ambiente");
    e.condicionIva = leer::textoOpcional(json, "condicion_iva");
    e.razonSocial = leer::textoOpcional(json, "razon_social");
    e.cuit = leer::textoOpcional(json, "cuit");
    e.domicilio = leer::textoOpcional(json, "domicilio");
    e.ingresosBrutos = leer::textoOpcional(json, "ingresos_brutos");
    e.inicioActividades = leer::textoOpcional(json, "inicio_actividades");
    return e;
}
