/*
 * Reads one application from JSON and turns its type code into a label for people. The code is not
 * compared with the known ones while reading, so a type this program has no label for still gives
 * a valid record.
 */
#include "models/aplicacion_model.h"

#include "core/json/lectura.h"

AplicacionModel AplicacionModel::fromJson(const Json& json) {
    leer::objeto(json);
    AplicacionModel a;
    a.id = leer::texto(json, "id");
    a.tipo = leer::texto(json, "tipo");
    a.producto = leer::texto(json, "producto");
    a.aplicadaEl = leer::dia(json, "aplicada_el");
    a.proximaDosis = leer::diaOpcional(json, "proxima_dosis");
    a.lote = leer::textoOpcional(json, "lote");
    (void)leer::textoOpcional(json, "observaciones");
    return a;
}

QString etiquetaTipoAplicacion(const QString& tipo) {
    if (tipo == AplicacionModel::kTipoVacuna) return QStringLiteral("Vacuna");
    if (tipo == AplicacionModel::kTipoDesparasitacionInterna) return QStringLiteral("Desparasitación interna");
    if (tipo == AplicacionModel::kTipoDesparasitacionExterna) return QStringLiteral("Desparasitación externa");
    return tipo;
}
