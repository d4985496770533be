/*
 * Reads one account movement, converting its time to the machine's local time. The type is kept as
 * text without checking it against kTipoVenta and kTipoPago, so adjustments pass through with
 * their own code.
 */
#include "models/cuenta_corriente_movimiento_model.h"

#include "core/json/lectura.h"

CuentaCorrienteMovimientoModel CuentaCorrienteMovimientoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    CuentaCorrienteMovimientoModel movimiento;
    movimiento.id = leer::texto(obj, "id");
    movimiento.tipo = leer::texto(obj, "tipo");
    movimiento.monto = leer::entero(obj, "monto");
    movimiento.createdAt = leer::horaLocal(obj, "created_at");
    movimiento.usuarioNombre = leer::textoOpcionalEn(obj, "usuario", "name");
    movimiento.nota = leer::textoOpcional(obj, "nota");
    return movimiento;
}
