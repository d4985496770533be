/*
 * Builds one sale line from its JSON object, taking the quantities and amounts from the line
 * itself and the description and VAT rate from the nested article.
 */
#include "models/venta_item_model.h"

#include "core/json/lectura.h"
#include "models/articulo_model.h"

VentaItemModel VentaItemModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    VentaItemModel item;
    item.id = leer::texto(obj, "id");
    // Bound once, as the description and the rate both come from it.
    const Json& articulo = leer::objeto(obj, "articulo");
    item.articuloDescripcion = leer::detalle::enRuta("articulo", [&] { return leer::texto(articulo, "descripcion"); });
    item.cantidad = leer::entero(obj, "cantidad");
    item.precioUnitario = leer::entero(obj, "precio_unitario");
    item.subtotal = leer::entero(obj, "subtotal");
    item.alicuotaIva = leerAlicuotaIva(articulo);
    return item;
}
