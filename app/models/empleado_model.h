#pragma once
// One user of the business as the staff screens see it: its roles and permissions as slugs, its commission.
#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

#include <optional>

// `otro`: a status this version does not know, kept as its text (EmpleadoModel::estadoOtro).
enum class EstadoEmpleado { active, suspended, otro };

// "active" or "suspended", as the backend writes it (an `otro` status is never sent: empty).
QString textoDeEstadoEmpleado(EstadoEmpleado estado);

struct EmpleadoModel {
    QString id;
    QString name;
    QString email;
    EstadoEmpleado status = EstadoEmpleado::active;
    QString estadoOtro;                        // the "status" text as it came when status is `otro`
    QList<QString> roles;                      // the "slug" of each role object
    std::optional<qint64> comisionPorcentaje;  // percent of what the employee sells; none: no commission
    QList<QString> permissions;                // the "slug" of each permission object

    bool activo() const { return status == EstadoEmpleado::active; }
    bool isAdminComercio() const { return roles.contains(QStringLiteral("admin_comercio")); }

    // Strict: "id", "name", "email" and "status" texts, all required ("status" other than "active" or
    // "suspended" is `otro`, one employee the list still shows); "roles" and "permissions" lists of objects
    // with a "slug" text, empty when absent or null; "comision_porcentaje" an integer or null. Throws
    // FormatoInvalido.
    static EmpleadoModel fromJson(const Json& json);

    bool operator==(const EmpleadoModel&) const = default;
};
