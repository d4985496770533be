/*
 * Reads one best-seller row from JSON; its four keys are required, so a row is either complete or
 * not built at all.
 */
#include "models/producto_mas_vendido_model.h"

#include "core/json/lectura.h"

ProductoMasVendidoModel ProductoMasVendidoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ProductoMasVendidoModel p;
    p.articuloId = leer::texto(obj, "articulo_id");
    p.descripcion = leer::texto(obj, "descripcion");
    p.cantidadVendida = leer::entero(obj, "cantidad_vendida");
    p.totalVendido = leer::entero(obj, "total_vendido");
    return p;
}
