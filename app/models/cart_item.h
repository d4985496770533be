#pragma once
// One line of the point-of-sale cart: an article and how many units of it.
#include "models/articulo_model.h"

struct CartItem {
    // The record of the line's first addition: its price in effect is what the line charges.
    ArticuloModel articulo;
    // At least 1 while the line is in the cart; no upper limit.
    qint64 cantidad = 1;

    // The line's amount in pesos, for display: price in effect x quantity / 100.
    double subtotalPesos() const {
        return static_cast<double>(articulo.precio) * static_cast<double>(cantidad) / 100.0;
    }
    // The same in cents.
    qint64 subtotalCentavos() const { return articulo.precio * cantidad; }

    bool operator==(const CartItem&) const = default;
};
