#pragma once
// A delivery note and its lines, as the backend answers them. Amounts in cents; the backend prices the note.
#include "core/json/json_fwd.h"
#include "models/compra_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The same four keys and rules as a purchase line; the unit price is the sale price.
using RemitoItemModel = CompraItemModel;

struct RemitoModel {
    QString id;
    qint64 numero = 0;
    qint64 total = 0;
    QString estado = QString::fromLatin1(kEstadoVigente);
    std::optional<QDateTime> createdAt;     // in the machine's local time
    std::optional<QString> clienteNombre;   // "nombre" of "cliente"; none when blank
    std::optional<QString> vendedorNombre;  // "name" of "vendedor"
    std::optional<QString> motivoAnulacion;
    // None when the answer has no "items"; an empty list when it has [].
    std::optional<QList<RemitoItemModel>> items;
    // "venta_id": the sale it was turned into, once converted (what a conversion found already done shows).
    std::optional<QString> ventaId;

    static constexpr const char* kEstadoVigente = "vigente";
    static constexpr const char* kEstadoConvertido = "convertido";  // turned into a sale
    static constexpr const char* kEstadoAnulado = "anulado";

    bool estaVigente() const { return estado == QLatin1String(kEstadoVigente); }
    bool estaConvertido() const { return estado == QLatin1String(kEstadoConvertido); }
    bool estaAnulado() const { return estado == QLatin1String(kEstadoAnulado); }

    // Strict: "id" text, "numero" and "total" integers, all required; "estado" text ("vigente" when absent or
    // null); "created_at" and "anulado_at" ISO-8601 text or null; "cliente" and "vendedor" objects or null;
    // "subtotal" and "descuento" integers or null (not kept, nor "anulado_at"), "venta_id" text or null.
    // Throws FormatoInvalido.
    static RemitoModel fromJson(const Json& json);

    bool operator==(const RemitoModel&) const = default;
};
