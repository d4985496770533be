#pragma once
// A phone-pairing session: the phone that shows its token acts as a remote barcode scanner of this point of
// sale; the id names the realtime channel that carries the codes.
#include "core/json/json_fwd.h"

#include <QString>

struct SesionPosModel {
    QString id;
    QString pairingToken;

    // Strict: "id" and "pairing_token" required texts. Throws FormatoInvalido.
    static SesionPosModel fromJson(const Json& json);

    bool operator==(const SesionPosModel&) const = default;
};
