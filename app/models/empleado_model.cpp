/*
 * Reads a staff member, mapping the status text to an enum and reducing role and permission
 * objects to their slugs. An unknown status is tolerated, but a missing one throws.
 */
#include "models/empleado_model.h"

#include "core/json/lectura.h"

namespace {

// An absent list gives an empty one, but an element without a "slug" text throws.
QList<QString> slugs(const Json& obj, std::string_view clave) {
    return leer::listaOpcional(obj, clave, [](const Json& o) { return leer::texto(o, "slug"); })
        .value_or(QList<QString>());
}

}  // namespace

QString textoDeEstadoEmpleado(EstadoEmpleado estado) {
    switch (estado) {
    case EstadoEmpleado::active:
        return QStringLiteral("active");
    case EstadoEmpleado::suspended:
        return QStringLiteral("suspended");
    // Leaves the switch for the empty text below; the original wording of such a status is in
    // estadoOtro.
    case EstadoEmpleado::otro:
        break;
    }
    return {};
}

EmpleadoModel EmpleadoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    EmpleadoModel e;
    e.id = leer::texto(obj, "id");
    e.name = leer::texto(obj, "name");
    e.email = leer::texto(obj, "email");
    const QString estado = leer::texto(obj, "status");
    // The match is exact and case-sensitive: "Active" would end as otro.
    if (estado == QLatin1String("active")) {
        e.status = EstadoEmpleado::active;
    } else if (estado == QLatin1String("suspended")) {
        e.status = EstadoEmpleado::suspended;
    } else {
        // A status added on the backend later ("invited") is one employee's, not a reason to lose the list.
        e.status = EstadoEmpleado::otro;
        // Set only in this branch: "invited" gives otro with estadoOtro "invited", while known
        // statuses leave it empty.
        e.estadoOtro = estado;
    }
    e.roles = slugs(obj, "roles");
    e.comisionPorcentaje = leer::enteroOpcional(obj, "comision_porcentaje");
    e.permissions = slugs(obj, "permissions");
    return e;
}
