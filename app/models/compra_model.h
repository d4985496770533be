#pragma once
// A purchase from a supplier and its lines, as the backend answers them. Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One line of a purchase (or of a delivery note): the article's description, the quantity, the unit price and
// the line's subtotal.
struct CompraItemModel {
    QString articuloDescripcion;  // "descripcion" of the line's "articulo"
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    qint64 subtotal = 0;

    // Strict: the "articulo" object with its "descripcion" text, "cantidad", "precio_unitario" and "subtotal"
    // integers, all required. Throws FormatoInvalido.
    static CompraItemModel fromJson(const Json& json);

    bool operator==(const CompraItemModel&) const = default;
};

struct CompraModel {
    QString id;
    qint64 total = 0;
    QString formaPago;
    QString estado = QString::fromLatin1(kEstadoCompletada);
    std::optional<QDateTime> createdAt;  // in the machine's local time
    std::optional<QString> numeroFactura;
    std::optional<QString> proveedorNombre;  // "nombre" of "proveedor"
    std::optional<QString> usuarioNombre;    // "name" of "usuario"
    std::optional<QString> motivoAnulacion;
    // None when the answer has no "items"; an empty list when it has [].
    std::optional<QList<CompraItemModel>> items;

    static constexpr const char* kEstadoCompletada = "completada";
    static constexpr const char* kEstadoAnulada = "anulada";

    bool estaAnulada() const { return estado == QLatin1String(kEstadoAnulada); }

    // Strict: "id" and "forma_pago" texts, "total" integer, all required; "estado" text ("completada" when
    // absent or null); "created_at" and "anulada_at" ISO-8601 text or null; "proveedor" and "usuario" objects
    // or null; "actualiza_costo" bool or null and "subtotal" integer or null (not kept, nor "anulada_at").
    // Throws FormatoInvalido.
    static CompraModel fromJson(const Json& json);

    bool operator==(const CompraModel&) const = default;
};
