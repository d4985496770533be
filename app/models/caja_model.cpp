/*
 * Reads one cash register, reducing the user to a name and leaving the totals to
 * CajaResumenModel::fromJson. The difference is taken as sent, not recomputed from the declared
 * and calculated amounts.
 */
#include "models/caja_model.h"

#include "core/json/lectura.h"

CajaModel CajaModel::fromJson(const Json& json) {
    leer::objeto(json);
    CajaModel c;
    c.id = leer::texto(json, "id");
    c.montoInicial = leer::entero(json, "monto_inicial");
    c.montoFinalDeclarado = leer::enteroOpcional(json, "monto_final_declarado");
    c.montoFinalCalculado = leer::enteroOpcional(json, "monto_final_calculado");
    c.diferencia = leer::enteroOpcional(json, "diferencia");
    c.estado = leer::texto(json, "estado");
    c.cerradaAt = leer::horaLocalOpcional(json, "cerrada_at");
    // No user and a user without a name look the same afterwards: usuarioNombre is none.
    if (const Json* usuario = leer::objetoOpcional(json, "usuario")) {
        c.usuarioNombre = leer::detalle::enRuta("usuario", [&] { return leer::textoOpcional(*usuario, "name"); });
    }
    c.nombreDispositivo = leer::textoOpcional(json, "nombre_dispositivo");
    c.resumen = leer::objetoOpcional(json, "resumen", CajaResumenModel::fromJson);
    return c;
}
