#pragma once
// A draft line of a form: an article and a whole quantity (the sale-entry quantity dialog returns one; the
// delivery-note form keeps its lines as such drafts).
#include "models/articulo_model.h"

struct ItemCantidadDraft {
    ArticuloModel articulo;
    qint64 cantidad = 0;

    bool operator==(const ItemCantidadDraft&) const = default;
};
