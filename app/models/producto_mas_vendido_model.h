#pragma once
// One row of the best sellers of a period.
#include "core/json/json_fwd.h"

#include <QString>

struct ProductoMasVendidoModel {
    QString articuloId;
    QString descripcion;
    qint64 cantidadVendida = 0;
    qint64 totalVendido = 0;  // cents

    // Strict: "articulo_id" and "descripcion" texts, "cantidad_vendida" and "total_vendido" integers, all
    // required. Throws FormatoInvalido.
    static ProductoMasVendidoModel fromJson(const Json& json);

    bool operator==(const ProductoMasVendidoModel&) const = default;
};
