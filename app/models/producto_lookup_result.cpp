/*
 * Reads the answer of a barcode lookup, where "origen" decides which nested object is required and
 * which fields get filled.
 */
#include "models/producto_lookup_result.h"

#include "core/json/lectura.h"

// Checks the article as well as the origin, so after a true `articulo` can be dereferenced.
bool ProductoLookupResult::esArticuloPropio() const {
    return origen == QLatin1String(kOrigenComercio) && articulo.has_value();
}

ProductoLookupResult ProductoLookupResult::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ProductoLookupResult r;
    r.origen = leer::texto(obj, "origen");
    if (r.origen == QLatin1String(kOrigenComercio)) {
        r.articulo = leer::objeto(obj, "articulo", &ArticuloModel::fromJson);
    } else {
        // The callback fills `r` by reference; the 0 it returns carries nothing.
        leer::objeto(obj, "sugerencia", [&r](const Json& sugerencia) {
            r.descripcion = leer::textoOpcional(sugerencia, "descripcion");
            r.marca = leer::textoOpcional(sugerencia, "marca");
            r.imagenUrl = leer::textoOpcional(sugerencia, "imagen_url");
            return 0;
        });
    }
    return r;
}
