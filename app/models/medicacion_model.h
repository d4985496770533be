#pragma once
// A chronic medication of a pet. Read strictly: a missing required key or another JSON type throws
// FormatoInvalido.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct MedicacionModel {
    QString id;
    QString medicamento;
    bool activa = true;  // true when the backend does not say
    std::optional<QString> dosis;
    std::optional<QString> frecuencia;
    // Days as written, at local midnight (leer::dia).
    std::optional<QDateTime> desde;
    std::optional<QDateTime> hasta;  // none while the pet still takes it
    std::optional<QString> indicaciones;

    static MedicacionModel fromJson(const Json& json);

    friend bool operator==(const MedicacionModel&, const MedicacionModel&) = default;
};
