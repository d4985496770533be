/*
 * Copies the register's totals as the backend sent them; nothing is added up or compared here.
 */
#include "models/caja_resumen_model.h"

#include "core/json/lectura.h"

CajaResumenModel CajaResumenModel::fromJson(const Json& json) {
    leer::objeto(json);
    CajaResumenModel r;
    r.montoInicial = leer::entero(json, "monto_inicial");
    r.ventas = leer::entero(json, "ventas");
    r.ingresos = leer::entero(json, "ingresos");
    r.retiros = leer::entero(json, "retiros");
    r.totalEfectivo = leer::entero(json, "total_efectivo");
    r.totalTarjeta = leer::entero(json, "total_tarjeta");
    // The 0 given as a default is what makes these three keys optional; the calls above have none
    // and throw.
    r.totalTransferencia = leer::entero(json, "total_transferencia", 0);
    r.totalMercadoPago = leer::entero(json, "total_mercado_pago", 0);
    r.totalCuentaCorriente = leer::entero(json, "total_cuenta_corriente", 0);
    return r;
}
