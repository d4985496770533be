/*
 * Reads the report's period and then its employee rows, each through
 * ComisionEmpleadoModel::fromJson. The figures are taken as sent; nothing here recomputes the
 * commission from the percentage and the amount sold.
 */
#include "models/comisiones_reporte_model.h"

#include "core/json/lectura.h"

ComisionEmpleadoModel ComisionEmpleadoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ComisionEmpleadoModel c;
    c.userId = leer::texto(obj, "user_id");
    c.name = leer::texto(obj, "name");
    // Optional, so an employee with no percentage stays distinct from one at 0 percent.
    c.comisionPorcentaje = leer::enteroOpcional(obj, "comision_porcentaje");
    c.cantidadVentas = leer::entero(obj, "cantidad_ventas");
    c.totalVendido = leer::entero(obj, "total_vendido");
    c.comisionCalculada = leer::entero(obj, "comision_calculada");
    return c;
}

ComisionesReporteModel ComisionesReporteModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ComisionesReporteModel r;
    // Only the calendar day is kept; the time part of what leer::dia returns is dropped.
    r.desde = leer::dia(obj, "desde").date();
    r.hasta = leer::dia(obj, "hasta").date();
    r.empleados = leer::lista(obj, "empleados", &ComisionEmpleadoModel::fromJson);
    return r;
}
