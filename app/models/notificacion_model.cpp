/*
 * Reads the dashboard notices and their total from JSON, filling in defaults for the less
 * important keys.
 */
#include "models/notificacion_model.h"

#include "core/json/lectura.h"

NotificacionModel NotificacionModel::fromJson(const Json& json) {
    leer::objeto(json);
    NotificacionModel n;
    n.tipo = leer::texto(json, "tipo");
    n.nivel = leer::texto(json, "nivel", kNivelAviso);
    n.titulo = leer::texto(json, "titulo");
    n.detalle = leer::texto(json, "detalle", QString());
    n.cantidad = leer::entero(json, "cantidad", 0);
    return n;
}

NotificacionesModel NotificacionesModel::fromJson(const Json& json) {
    leer::objeto(json);
    NotificacionesModel m;
    // The total is taken as sent, not counted from the list, so the two can differ.
    m.total = leer::entero(json, "total", 0);
    m.data = leer::lista(json, "data", &NotificacionModel::fromJson);
    return m;
}
