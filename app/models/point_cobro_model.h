#pragma once
// One charge made on a Point terminal, as the charges list shows it. Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct PointCobroModel {
    static inline const QString kEstadoAprobado = QStringLiteral("aprobado");

    QString id;
    qint64 monto = 0;
    // The backend's word: "aprobado", "rechazado", "cancelado", "devuelto", "esperando".
    QString estado;
    QString terminalId;                    // "terminal_id"
    std::optional<QDateTime> createdAt;    // in the machine's local time
    std::optional<QString> ventaId;        // "id" of "venta": none when no sale is linked
    std::optional<qint64> ventaNumero;     // "numero" of "venta"
    bool ventaAnulada = false;             // "estado" of "venta" is "anulada"
    std::optional<QString> usuarioNombre;  // "name" of "usuario"
    std::optional<QString> mpOrderId;
    std::optional<QString> mpPaymentId;  // Mercado Pago's payment id

    // Strict: "id", "estado" and "terminal_id" texts and "monto" an integer, all required; "created_at"
    // ISO-8601 text or null; "venta" and "usuario" objects or null; "mp_order_id" and "mp_payment_id" texts or
    // null. Throws FormatoInvalido.
    static PointCobroModel fromJson(const Json& json);

    // Money was taken and no sale was registered for it.
    bool cobradoSinVenta() const { return estado == kEstadoAprobado && !ventaId; }

    bool operator==(const PointCobroModel&) const = default;
};
