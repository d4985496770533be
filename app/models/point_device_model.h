#pragma once
// One Mercado Pago Point terminal of the business, shown by its id alone.
#include "core/json/json_fwd.h"

#include <QString>

struct PointDeviceModel {
    // As the backend gives it: sent back as "device_id" and in the integrated-mode path.
    QString id;

    // Strict: "id" text, required; "operating_mode" text or null (not kept). Throws FormatoInvalido.
    static PointDeviceModel fromJson(const Json& json);

    bool operator==(const PointDeviceModel&) const = default;
};
