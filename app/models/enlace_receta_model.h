#pragma once
// The public link of a consultation's prescription, as the backend makes it. "enlace" and "whatsapp" are
// required texts; "vence" is kept only when it is a valid date and time (in local time), never a failure.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct EnlaceRecetaModel {
    QString enlace;                  // the public address of the prescription
    std::optional<QDateTime> vence;  // when the link expires, in the machine's local time
    QString whatsapp;                // a ready WhatsApp address carrying the link, opened as it comes

    static EnlaceRecetaModel fromJson(const Json& json);

    friend bool operator==(const EnlaceRecetaModel&, const EnlaceRecetaModel&) = default;
};
