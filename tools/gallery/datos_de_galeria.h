#pragma once
// The people and the business the gallery's entries show, so every page tells the same story.
#include "core/state/state.h"
#include "models/user_model.h"

#include <optional>

namespace gallery {

using Sesion = AsyncValue<std::optional<UserModel>>;

// The owner of "Veterinaria Sur", signed in.
inline UserModel duena() {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("María José Gómez");
    u.email = QStringLiteral("mariajose@veterinariasur.com.ar");
    u.roles = {UserModel::kRolAdminComercio};
    u.roleNames = {QStringLiteral("Administrador")};
    u.tenantId = QStringLiteral("t-1");
    u.nombreComercio = QStringLiteral("Veterinaria Sur");
    return u;
}

}  // namespace gallery
