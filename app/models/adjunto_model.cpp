#include "models/adjunto_model.h"

#include "core/formato/nombre_de_archivo.h"
#include "core/json/lectura.h"

#include <algorithm>

AdjuntoModel AdjuntoModel::fromJson(const Json& json) {
    leer::objeto(json);
    AdjuntoModel a;
    a.id = leer::texto(json, "id");
    a.nombreOriginal = leer::texto(json, "nombre_original");
    a.mime = leer::texto(json, "mime");
    a.createdAt = leer::fechaHora(json, "created_at");
    a.descripcion = leer::textoOpcional(json, "descripcion");
    a.consultaId = leer::textoOpcional(json, "consulta_id");
    (void)leer::enteroOpcional(json, "tamano");
    return a;
}

QString AdjuntoModel::nombreDeArchivoDe(const QString& original) {
    // The folders before the name (up to the last "/" or backslash) are dropped first, so none of them is kept
    // as text in the name.
    const qsizetype barra = std::max(original.lastIndexOf(QLatin1Char('/')), original.lastIndexOf(QLatin1Char('\\')));
    const QString nombre = nombreDeArchivoSeguro(original.mid(barra + 1));
    return nombre.isEmpty() ? QStringLiteral("estudio") : nombre;
}
