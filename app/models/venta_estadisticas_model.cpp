/*
 * Reads the sales statistics: four periods, each a summary of totals by payment method.
 * VentasEstadisticasModel::fromJson passes every period to the same VentaResumenPeriodo reader, so
 * one bad period fails the whole answer.
 */
#include "models/venta_estadisticas_model.h"

#include "core/json/lectura.h"

VentaResumenPeriodo VentaResumenPeriodo::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    VentaResumenPeriodo p;
    p.total = leer::entero(obj, "total");
    p.cantidad = leer::entero(obj, "cantidad");
    p.efectivo = leer::entero(obj, "efectivo");
    p.tarjeta = leer::entero(obj, "tarjeta");
    p.cuentaCorriente = leer::entero(obj, "cuenta_corriente");
    // From here on a missing key counts as 0, so an answer without these amounts still reads; the
    // five above have no default and are required.
    p.transferencia = leer::entero(obj, "transferencia", 0);
    p.mercadoPagoDirecto = leer::entero(obj, "mercado_pago_directo", 0);
    p.mercadoPago = leer::entero(obj, "mercado_pago", 0);
    p.mercadoPagoSinRegistrar = leer::entero(obj, "mercado_pago_sin_registrar", 0);
    p.mercadoPagoSinRegistrarCantidad = leer::entero(obj, "mercado_pago_sin_registrar_cantidad", 0);
    return p;
}

VentasEstadisticasModel VentasEstadisticasModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    VentasEstadisticasModel e;
    // All four periods are required, even one without sales, which must come as an object with
    // zeros.
    e.hoy = leer::objeto(obj, "hoy", &VentaResumenPeriodo::fromJson);
    e.semana = leer::objeto(obj, "semana", &VentaResumenPeriodo::fromJson);
    e.mes = leer::objeto(obj, "mes", &VentaResumenPeriodo::fromJson);
    e.anio = leer::objeto(obj, "anio", &VentaResumenPeriodo::fromJson);
    return e;
}
