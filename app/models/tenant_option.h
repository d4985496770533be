#pragma once
// One business that an account belonging to several businesses may enter at sign-in.
#include "core/json/json_fwd.h"

#include <QString>

struct TenantOption {
    QString id;
    QString nombreComercio;

    // "id" and "nombre_comercio", both required text.
    static TenantOption fromJson(const Json& json);

    friend bool operator==(const TenantOption&, const TenantOption&) = default;
};
