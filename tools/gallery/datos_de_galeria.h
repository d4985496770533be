#pragma once
// The people and the business the gallery's entries show, so every page tells the same story.
#include "core/state/state.h"
#include "models/user_model.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace gallery {

// Somebody of "Veterinaria Sur", signed in with one role ("Administrador" or "Empleado" by its name).
inline UserModel usuario(const QString& nombre, const QString& rol, QStringList permisos = {}) {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = nombre;
    u.email = QStringLiteral("mariajose@veterinariasur.com.ar");
    u.roles = {rol};
    u.roleNames = {rol == UserModel::kRolAdminComercio ? QStringLiteral("Administrador") : QStringLiteral("Empleado")};
    u.permissions = std::move(permisos);
    u.tenantId = QStringLiteral("t-1");
    u.nombreComercio = QStringLiteral("Veterinaria Sur");
    return u;
}

// The owner of "Veterinaria Sur".
inline UserModel duena() { return usuario(QStringLiteral("María José Gómez"), UserModel::kRolAdminComercio); }

}  // namespace gallery
