#pragma once
// One line of a sale as the backend keeps it. Amounts in cents, VAT included.
#include "core/json/json_fwd.h"

#include <QString>

struct VentaItemModel {
    QString id;
    // "descripcion" of the line's "articulo".
    QString articuloDescripcion;
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    qint64 subtotal = 0;
    // "alicuota_iva" of the line's "articulo", in percent (see leerAlicuotaIva).
    double alicuotaIva = 21.0;

    // Strict: "id" text, "cantidad", "precio_unitario" and "subtotal" integers, and the "articulo" object with
    // its "descripcion" text, all required. The rate never fails the line. Throws FormatoInvalido.
    static VentaItemModel fromJson(const Json& json);

    bool operator==(const VentaItemModel&) const = default;
};
