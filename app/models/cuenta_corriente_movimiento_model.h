#pragma once
// One movement of a current account (of a customer or of a supplier). Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct CuentaCorrienteMovimientoModel {
    inline static const QString kTipoVenta = QStringLiteral("venta");  // a sale on account
    inline static const QString kTipoPago = QStringLiteral("pago");    // other types are adjustments

    QString id;
    QString tipo;
    qint64 monto = 0;
    QDateTime createdAt;                   // in the machine's local time
    std::optional<QString> usuarioNombre;  // "name" of "usuario"
    std::optional<QString> nota;

    // Strict: "id" and "tipo" texts, "monto" an integer and "created_at" ISO-8601 text, all required; "usuario"
    // an object or null, its "name" text or null; "nota" text or null. Throws FormatoInvalido.
    static CuentaCorrienteMovimientoModel fromJson(const Json& json);

    bool operator==(const CuentaCorrienteMovimientoModel&) const = default;
};
