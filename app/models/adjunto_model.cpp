#include "models/adjunto_model.h"

#include "core/json/lectura.h"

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
