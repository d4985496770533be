/*
 * Reads the list of pending doses together with the counts of due and overdue ones. Both "data"
 * and "resumen" are required, so an answer lacking either throws.
 */
#include "models/dosis_pendiente_model.h"

#include "core/json/lectura.h"

DosisPendienteModel DosisPendienteModel::fromJson(const Json& json) {
    leer::objeto(json);
    DosisPendienteModel d;
    d.mascotaId = leer::texto(json, "mascota_id");
    d.mascota = leer::texto(json, "mascota");
    d.tipo = leer::texto(json, "tipo");
    d.producto = leer::texto(json, "producto");
    d.proximaDosis = leer::dia(json, "proxima_dosis");
    d.dueno = leer::textoOpcional(json, "dueno");
    d.whatsappUrl = leer::textoOpcional(json, "whatsapp_url");
    return d;
}

DosisPendientesModel DosisPendientesModel::fromJson(const Json& json) {
    leer::objeto(json);
    DosisPendientesModel d;
    d.data = leer::lista(json, "data", &DosisPendienteModel::fromJson);
    const Json& resumen = leer::objeto(json, "resumen");
    leer::detalle::enRuta("resumen", [&] {
        // The counts come from the summary and cannot be replaced by the size of data, which holds
        // only the doses of the state asked for.
        d.porVencer = leer::entero(resumen, "por_vencer");
        d.vencidas = leer::entero(resumen, "vencidas");
    });
    return d;
}
