#pragma once
// A credit note of a sale (goods returned, with a reason) and its returned lines, as the backend answers them.
// Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct NotaCreditoItemModel {
    QString ventaItemId;          // the sale line it returns
    QString articuloDescripcion;  // "descripcion" of the line's "articulo"
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;

    // Strict: "venta_item_id" text, "cantidad", "precio_unitario" and "subtotal" integers, and the "articulo"
    // object with its "descripcion" text, all required ("subtotal" is not kept). Throws FormatoInvalido.
    static NotaCreditoItemModel fromJson(const Json& json);

    bool operator==(const NotaCreditoItemModel&) const = default;
};

struct NotaCreditoModel {
    QString id;
    qint64 numero = 0;
    qint64 total = 0;
    QString motivo;
    std::optional<QDateTime> createdAt;  // in the machine's local time
    std::optional<qint64> ventaNumero;   // "numero" of "venta"
    // None when the answer has no "items"; an empty list when it has [].
    std::optional<QList<NotaCreditoItemModel>> items;

    // Strict: "id" and "motivo" texts, "numero" and "total" integers, all required; "created_at" ISO-8601 text
    // or null; "venta", "cliente" and "vendedor" objects or null; "subtotal" an integer or null (not kept, nor
    // the customer's and the seller's names). Throws FormatoInvalido.
    static NotaCreditoModel fromJson(const Json& json);

    bool operator==(const NotaCreditoModel&) const = default;
};
