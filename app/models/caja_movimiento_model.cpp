#include "models/caja_movimiento_model.h"

#include "core/json/lectura.h"

CajaMovimientoModel CajaMovimientoModel::fromJson(const Json& json) {
    leer::objeto(json);
    CajaMovimientoModel m;
    m.id = leer::texto(json, "id");
    // Read for their types only: a malformed movement fails the answer.
    (void)leer::texto(json, "tipo");
    (void)leer::entero(json, "monto");
    (void)leer::textoOpcional(json, "forma_pago");
    (void)leer::textoOpcional(json, "nota");
    (void)leer::fechaHoraOpcional(json, "created_at");
    return m;
}
