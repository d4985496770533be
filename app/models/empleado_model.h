#pragma once
// One user of the business as the staff screens see it: its roles and permissions as slugs, its commission.
#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

#include <optional>

enum class EstadoEmpleado { active, suspended };

// "active" or "suspended", as the backend writes it.
QString textoDeEstadoEmpleado(EstadoEmpleado estado);

struct EmpleadoModel {
    QString id;
    QString name;
    QString email;
    EstadoEmpleado status = EstadoEmpleado::active;
    QList<QString> roles;                     // the "slug" of each role object
    std::optional<qint64> comisionPorcentaje;  // percent of what the employee sells; none: no commission
    QList<QString> permissions;               // the "slug" of each permission object

    bool activo() const { return status == EstadoEmpleado::active; }
    bool isAdminComercio() const { return roles.contains(QStringLiteral("admin_comercio")); }

    // Strict: "id", "name", "email" texts and "status" "active" or "suspended", all required; "roles" and
    // "permissions" lists of objects with a "slug" text, empty when absent or null; "comision_porcentaje" an
    // integer or null. Throws FormatoInvalido.
    static EmpleadoModel fromJson(const Json& json);

    bool operator==(const EmpleadoModel&) const = default;
};
