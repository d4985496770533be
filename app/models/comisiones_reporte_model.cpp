#include "models/comisiones_reporte_model.h"

#include "core/json/fecha_iso.h"
#include "core/json/lectura.h"

namespace {

// The day as the backend wrote it: a zone after it must not move it to another day.
QDate fecha(const Json& obj, std::string_view clave) {
    const QString texto = leer::texto(obj, clave);
    const QDate dia = QDate::fromString(texto.left(10), Qt::ISODate);
    if (!parsearFechaIso(texto) || !dia.isValid()) {
        throw FormatoInvalido(std::string(clave), "fecha inválida: " + texto.toStdString());
    }
    return dia;
}

}  // namespace

ComisionEmpleadoModel ComisionEmpleadoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ComisionEmpleadoModel c;
    c.userId = leer::texto(obj, "user_id");
    c.name = leer::texto(obj, "name");
    c.comisionPorcentaje = leer::enteroOpcional(obj, "comision_porcentaje");
    c.cantidadVentas = leer::entero(obj, "cantidad_ventas");
    c.totalVendido = leer::entero(obj, "total_vendido");
    c.comisionCalculada = leer::entero(obj, "comision_calculada");
    return c;
}

ComisionesReporteModel ComisionesReporteModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ComisionesReporteModel r;
    r.desde = fecha(obj, "desde");
    r.hasta = fecha(obj, "hasta");
    r.empleados = leer::lista(obj, "empleados", &ComisionEmpleadoModel::fromJson);
    return r;
}
