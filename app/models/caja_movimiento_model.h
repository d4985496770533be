#pragma once
// One cash movement as the backend answers it: only its id is kept.
#include "core/json/json_fwd.h"

#include <QString>

struct CajaMovimientoModel {
    static inline const QString kTipoIngreso = QStringLiteral("ingreso");
    static inline const QString kTipoRetiro = QStringLiteral("retiro");

    QString id;

    // Strict: "id" and "tipo" text and "monto" an integer, required; "forma_pago" and "nota" text or null;
    // "created_at" an ISO-8601 date-time when present. Only the id is kept. Throws FormatoInvalido.
    static CajaMovimientoModel fromJson(const Json& json);

    friend bool operator==(const CajaMovimientoModel&, const CajaMovimientoModel&) = default;
};
