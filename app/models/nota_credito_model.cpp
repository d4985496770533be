/*
 * Reads a credit note and its returned lines from JSON. Nested objects are reduced to the single
 * value the models keep, and some values are read and then dropped, so a wrong type in them still
 * makes the read throw.
 */
#include "models/nota_credito_model.h"

#include "core/json/lectura.h"

NotaCreditoItemModel NotaCreditoItemModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    NotaCreditoItemModel item;
    // The id ties the returned line to its sale line; the description is lifted out of the nested
    // article, which must be there.
    item.ventaItemId = leer::texto(obj, "venta_item_id");
    item.articuloDescripcion =
        leer::objeto(obj, "articulo", [](const Json& articulo) { return leer::texto(articulo, "descripcion"); });
    item.cantidad = leer::entero(obj, "cantidad");
    item.precioUnitario = leer::entero(obj, "precio_unitario");
    (void)leer::entero(obj, "subtotal");
    return item;
}

NotaCreditoModel NotaCreditoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    NotaCreditoModel nota;
    nota.id = leer::texto(obj, "id");
    nota.numero = leer::entero(obj, "numero");
    nota.total = leer::entero(obj, "total");
    nota.motivo = leer::texto(obj, "motivo");
    nota.createdAt = leer::horaLocalOpcional(obj, "created_at");
    // Two levels of optional are flattened here, so a missing sale and a sale without a number
    // look the same.
    nota.ventaNumero = leer::objetoOpcional(obj, "venta", [](const Json& v) {
                           return leer::enteroOpcional(v, "numero");
                       }).value_or(std::nullopt);
    nota.items = leer::listaOpcional(obj, "items", &NotaCreditoItemModel::fromJson);
    // Read for their types only.
    (void)leer::enteroOpcional(obj, "subtotal");
    (void)leer::textoOpcionalEn(obj, "cliente", "nombre");
    (void)leer::textoOpcionalEn(obj, "vendedor", "name");
    return nota;
}
