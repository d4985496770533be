#include "models/enlace_receta_model.h"

#include "core/json/fecha_iso.h"
#include "core/json/json.h"
#include "core/json/lectura.h"

EnlaceRecetaModel EnlaceRecetaModel::fromJson(const Json& json) {
    EnlaceRecetaModel m;
    m.enlace = leer::texto(json, "enlace");
    m.whatsapp = leer::texto(json, "whatsapp");
    // An expiry the backend wrote in another form only hides the date; the link still works.
    const std::optional<QString> vence = leer::textoOpcional(json, "vence");
    if (const auto instante = parsearFechaIso(vence.value_or(QString()))) m.vence = instante->toLocalTime();
    return m;
}
