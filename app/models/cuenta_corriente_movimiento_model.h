#pragma once
// One movement of a current account (a customer's or a supplier's). Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct CuentaCorrienteMovimientoModel {
    QString id;
    QString tipo;  // "venta" for a sale on account, "pago" for a payment; other values are adjustments
    qint64 monto = 0;
    QDateTime createdAt;  // in the machine's local time
    std::optional<QString> usuarioNombre;  // "name" of "usuario"
    std::optional<QString> nota;

    // Strict: "id" and "tipo" texts, "monto" integer and "created_at" ISO-8601 text, all required; "usuario"
    // an object or null; "nota" text or null. Throws FormatoInvalido.
    static CuentaCorrienteMovimientoModel fromJson(const Json& json);

    bool operator==(const CuentaCorrienteMovimientoModel&) const = default;
};
