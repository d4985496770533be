#pragma once
// One sale: as the backend answers it, or as kept on this device when the backend could not be reached
// (`pendienteSync`). Amounts in cents.
#include "core/json/json_fwd.h"
#include "models/comprobante_arca_model.h"
#include "models/venta_item_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct VentaModel {
    static inline const QString kEstadoCompletada = QStringLiteral("completada");
    static inline const QString kEstadoAnulada = QStringLiteral("anulada");

    QString id;
    // None for a sale kept offline: the backend numbers it when the sale reaches it.
    std::optional<qint64> numero;
    qint64 total = 0;
    QString formaPago;
    QString estado = kEstadoCompletada;
    std::optional<QDateTime> createdAt;  // in the machine's local time
    std::optional<qint64> subtotal;
    std::optional<qint64> descuento;
    std::optional<QString> vendedorNombre;  // "name" of "vendedor"
    std::optional<QString> clienteNombre;   // "nombre" of "cliente"
    // "cliente_id", else "id" of "cliente", when a text: whose account the sale moved.
    std::optional<QString> clienteId;
    std::optional<QString> motivoAnulacion;
    // None when the answer has no "items" (a list page); an empty list when it has [].
    std::optional<QList<VentaItemModel>> items;
    // Kept on this device and not yet accepted by the backend; never set from JSON.
    bool pendienteSync = false;
    // "estado" of "point_cobro" is "aprobado".
    bool cobradaConMercadoPago = false;
    std::optional<ComprobanteArcaModel> comprobanteArca;

    // Strict: "id", "forma_pago" and "tipo_comprobante" texts, "total" an integer and "numero" an integer or
    // null, all required ("tipo_comprobante" is not kept); "anulada_at", when given, an ISO-8601 date-time (not
    // kept); "vendedor", "cliente" and "point_cobro" objects or null. "comprobante_arca" is read only when it is
    // an object. Throws FormatoInvalido.
    static VentaModel fromJson(const Json& json);

    bool estaAnulada() const { return estado == kEstadoAnulada; }

    bool operator==(const VentaModel&) const = default;
};
