/*
 * Maps each sales report grouping to its backend path, reads the rows of the answer and works out
 * the month used as period.
 */
#include "models/reporte_fila_model.h"

#include "core/json/lectura.h"

QList<TipoReporte> tiposReporte() {
    return {TipoReporte::rubro, TipoReporte::marca, TipoReporte::zona, TipoReporte::vendedor};
}

QString rutaDeTipoReporte(TipoReporte tipo) {
    switch (tipo) {
    case TipoReporte::rubro:
        return QStringLiteral("/reportes/ventas-por-rubro");
    case TipoReporte::marca:
        return QStringLiteral("/reportes/ventas-por-marca");
    case TipoReporte::zona:
        return QStringLiteral("/reportes/ventas-por-zona");
    case TipoReporte::vendedor:
        return QStringLiteral("/reportes/ventas-por-vendedor");
    }
    // Reached only by a value outside the enumerators; a grouping added later needs its own case
    // above.
    return QStringLiteral("/reportes/ventas-por-rubro");
}

ReporteFilaModel ReporteFilaModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ReporteFilaModel f;
    f.etiqueta = leer::texto(obj, "etiqueta");
    f.cantidad = leer::entero(obj, "cantidad");
    f.totalVendido = leer::entero(obj, "total_vendido");
    f.costo = leer::enteroOpcional(obj, "costo");
    f.ganancia = leer::enteroOpcional(obj, "ganancia");
    return f;
}

QDate primerDiaDelMes(QDate dia) { return QDate(dia.year(), dia.month(), 1); }

PeriodoMensual periodoDelMes(QDate dia) {
    const QDate desde = primerDiaDelMes(dia);
    // Going through the next month avoids month lengths and leap years: 10 February 2024 gives 1
    // February, then 1 March, then 29 February.
    return {desde, desde.addMonths(1).addDays(-1)};
}
