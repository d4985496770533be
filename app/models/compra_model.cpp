/*
 * Reads a purchase and, when the answer carries them, its lines through CompraItemModel::fromJson.
 * Totals and subtotals are stored as sent and not checked against each other. A value of the wrong
 * type throws, even in a key that is not kept.
 */
#include "models/compra_model.h"

#include "core/json/lectura.h"

CompraItemModel CompraItemModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    CompraItemModel item;
    // Only the description is taken from the nested article, so a line cannot be traced back to
    // the article's id.
    item.articuloDescripcion =
        leer::objeto(obj, "articulo", [](const Json& articulo) { return leer::texto(articulo, "descripcion"); });
    item.cantidad = leer::entero(obj, "cantidad");
    item.precioUnitario = leer::entero(obj, "precio_unitario");
    item.subtotal = leer::entero(obj, "subtotal");
    return item;
}

CompraModel CompraModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    CompraModel compra;
    compra.id = leer::texto(obj, "id");
    compra.total = leer::entero(obj, "total");
    compra.formaPago = leer::texto(obj, "forma_pago");
    // Without a status the purchase counts as completed, so estaAnulada() is false for it.
    compra.estado = leer::texto(obj, "estado", QString::fromLatin1(kEstadoCompletada));
    compra.createdAt = leer::horaLocalOpcional(obj, "created_at");
    compra.numeroFactura = leer::textoOpcional(obj, "numero_factura");
    compra.proveedorNombre = leer::textoOpcionalEn(obj, "proveedor", "nombre");
    compra.usuarioNombre = leer::textoOpcionalEn(obj, "usuario", "name");
    compra.motivoAnulacion = leer::textoOpcional(obj, "motivo_anulacion");
    // Left optional on purpose of the type: filling in an empty list here would make "lines not
    // sent" look like "no lines".
    compra.items = leer::listaOpcional(obj, "items", &CompraItemModel::fromJson);
    // Read for their types only.
    (void)leer::booleanoOpcional(obj, "actualiza_costo");
    (void)leer::enteroOpcional(obj, "subtotal");
    (void)leer::fechaHoraOpcional(obj, "anulada_at");
    return compra;
}
