#pragma once
// The outcome of a sign-in call.
#include "models/tenant_option.h"
#include "models/user_model.h"

#include <QList>

#include <variant>

// Signed in: the session token was already stored and installed when this was made.
struct LoggedIn {
    UserModel user;
    friend bool operator==(const LoggedIn&, const LoggedIn&) = default;
};

// The account belongs to several businesses: one must be chosen. No token came and nothing was stored.
struct NeedsTenantSelection {
    QList<TenantOption> tenants;
    friend bool operator==(const NeedsTenantSelection&, const NeedsTenantSelection&) = default;
};

using LoginResult = std::variant<LoggedIn, NeedsTenantSelection>;
