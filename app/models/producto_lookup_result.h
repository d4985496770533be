#pragma once
// The answer of a barcode lookup: the business's own article with that code ("origen" "comercio"), or a
// product suggestion to fill a new article with.
#include "core/json/json_fwd.h"
#include "models/articulo_model.h"

#include <QString>

#include <optional>

struct ProductoLookupResult {
    static constexpr const char* kOrigenComercio = "comercio";

    QString origen;
    std::optional<ArticuloModel> articulo;
    // From "sugerencia"; always null for an article of the business.
    std::optional<QString> descripcion;
    std::optional<QString> marca;
    std::optional<QString> imagenUrl;

    // The code belongs to an article of this business.
    bool esArticuloPropio() const;

    // Strict: with "origen" "comercio" the "articulo" object is required; with any other origin the
    // "sugerencia" object is.
    static ProductoLookupResult fromJson(const Json& json);

    bool operator==(const ProductoLookupResult&) const = default;
};
