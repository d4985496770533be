#pragma once
// A file attached to a pet's record (a study), possibly tied to one consultation. Read strictly: a missing
// required key or another JSON type throws FormatoInvalido.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct AdjuntoModel {
    QString id;
    QString nombreOriginal;  // the file's name when it was uploaded
    QString mime;
    QDateTime createdAt;  // in the zone it came with
    std::optional<QString> descripcion;
    std::optional<QString> consultaId;

    // "tamano" is read for its type (an integer or null) and not kept.
    static AdjuntoModel fromJson(const Json& json);

    friend bool operator==(const AdjuntoModel&, const AdjuntoModel&) = default;
};
