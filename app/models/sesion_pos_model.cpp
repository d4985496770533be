/*
 * Reads a phone-pairing session from JSON; without both id and token there is none.
 */
#include "models/sesion_pos_model.h"

#include "core/json/lectura.h"

SesionPosModel SesionPosModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    SesionPosModel s;
    s.id = leer::texto(obj, "id");
    s.pairingToken = leer::texto(obj, "pairing_token");
    return s;
}
