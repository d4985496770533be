/*
 * Builds the signed-in user from the backend's JSON and answers questions about its roles and
 * permissions. fromJson flattens the nested "roles", "permissions" and "tenant" into the lists and
 * fields that hasRole, hasPermission and displayRole, or the callers, then read.
 */
#include "models/user_model.h"

#include "core/json/lectura.h"

#include <utility>

namespace {

struct Rol {
    QString slug;
    QString name;
};

Rol leerRol(const Json& json) { return Rol{leer::texto(json, "slug"), leer::texto(json, "name")}; }

QString leerSlug(const Json& json) { return leer::texto(json, "slug"); }

// Not every backend sends the business id, and some send it as a number. Anything but text or a whole number is
// no id rather than a failure, so it never keeps anybody from signing in; an empty text is no id either.
std::optional<QString> leerIdDeNegocio(const Json& tenant) {
    const auto it = tenant.find("id");
    if (it == tenant.end()) return std::nullopt;
    if (it->is_string()) {
        QString id = QString::fromStdString(it->get<std::string>());
        return id.isEmpty() ? std::nullopt : std::optional<QString>(std::move(id));
    }
    // Unsigned goes first because is_number_integer also accepts unsigned numbers, and one above
    // the signed 64-bit range would not fit a qint64.
    if (it->is_number_unsigned()) return QString::number(it->get<quint64>());
    if (it->is_number_integer()) return QString::number(it->get<qint64>());
    return std::nullopt;
}

}  // namespace

UserModel UserModel::fromJson(const Json& json) {
    // Called for its check alone: anything but an object fails here, before the keys are read.
    leer::objeto(json);
    UserModel u;
    u.id = leer::texto(json, "id");
    u.name = leer::texto(json, "name");
    u.email = leer::texto(json, "email");
    u.avatarUrl = leer::textoOpcional(json, "avatar_url");

    if (const auto roles = leer::listaOpcional(json, "roles", leerRol)) {
        // Both lists grow in the same pass, which keeps a slug and its display name at the same
        // index.
        for (const Rol& rol : *roles) {
            u.roles.append(rol.slug);
            u.roleNames.append(rol.name);
        }
    }
    if (auto permisos = leer::listaOpcional(json, "permissions", leerSlug)) u.permissions = std::move(*permisos);

    if (const Json* tenant = leer::objetoOpcional(json, "tenant")) {
        leer::detalle::enRuta("tenant", [&] {
            u.tenantId = leerIdDeNegocio(*tenant);
            u.nombreComercio = leer::textoOpcional(*tenant, "nombre_comercio");
            u.logoUrl = leer::textoOpcional(*tenant, "logo_url");
            u.impresoraFiscalMarca = leer::textoOpcional(*tenant, "impresora_fiscal_marca");
            u.impresoraFiscalPuerto = leer::textoOpcional(*tenant, "impresora_fiscal_puerto");
            u.impresoraFiscalBaudRate = leer::enteroOpcional(*tenant, "impresora_fiscal_baud_rate");
        });
    }
    u.contratoPendiente = leer::textoOpcional(json, "contrato_pendiente");
    return u;
}

bool UserModel::hasRole(const QString& slug) const { return roles.contains(slug); }

// The owner's role is looked up by slug in `roles`, so an empty permission list does not limit the
// owner.
bool UserModel::hasPermission(const QString& slug) const {
    return hasRole(kRolAdminComercio) || permissions.contains(slug);
}

QString UserModel::displayRole() const {
    if (roleNames.size() <= kRolesALaVista) return roleNames.join(QStringLiteral(", "));
    // first() needs at least that many names, which the return above ensures. Four roles A, B, C
    // and D give "A, B, C, …".
    return roleNames.first(kRolesALaVista).join(QStringLiteral(", ")) + QStringLiteral(", …");
}
