#pragma once
// The signed-in user as the backend describes it (GET "/me", and "user" of the sign-in and registration
// answers), with its roles, permissions and the settings of its business. Read strictly: a missing
// required key or a value of another JSON type fails the whole record; only the business id is read leniently.
#include "core/json/json_fwd.h"

#include <QString>
#include <QStringList>

#include <optional>

struct UserModel {
    static inline const QString kRolAdminComercio = QStringLiteral("admin_comercio");
    static inline const QString kRolCajero = QStringLiteral("cajero");

    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    QStringList roles;        // role slugs
    QStringList roleNames;    // their display names, same order
    QStringList permissions;  // permission slugs
    // The business ("tenant" object; all none when it is absent or null).
    // "id" as text, or a whole number written as text (42 -> "42"); none for anything else or an empty text:
    // then the local copy is tied to no business.
    std::optional<QString> tenantId;
    std::optional<QString> nombreComercio;
    std::optional<QString> logoUrl;
    std::optional<QString> impresoraFiscalMarca;  // a model key of the fiscal-printer registry
    std::optional<QString> impresoraFiscalPuerto;
    std::optional<qint64> impresoraFiscalBaudRate;
    // The version of the contract of use this user still has to accept.
    std::optional<QString> contratoPendiente;

    // Throws FormatoInvalido.
    static UserModel fromJson(const Json& json);

    bool hasRole(const QString& slug) const;
    // The business owner holds every permission, whatever the list says.
    bool hasPermission(const QString& slug) const;
    // The role names joined with ", " as the top bar shows them: the first kRolesALaVista, then "…" when there are
    // more; empty without roles.
    static constexpr qsizetype kRolesALaVista = 3;
    QString displayRole() const;

    friend bool operator==(const UserModel&, const UserModel&) = default;
};
