#pragma once
// One line of the purchase being entered, built by the purchase form: the article, the quantity (1 or more)
// and the unit cost paid, in cents.
#include "models/articulo_model.h"

struct CompraItemDraft {
    ArticuloModel articulo;
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;

    bool operator==(const CompraItemDraft&) const = default;
};
