#include "models/remito_model.h"

#include "core/json/lectura.h"

RemitoModel RemitoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    RemitoModel remito;
    remito.id = leer::texto(obj, "id");
    remito.numero = leer::entero(obj, "numero");
    remito.total = leer::entero(obj, "total");
    remito.estado = leer::texto(obj, "estado", QString::fromLatin1(kEstadoVigente));
    remito.createdAt = leer::horaLocalOpcional(obj, "created_at");
    remito.clienteNombre = leer::textoOpcionalEn(obj, "cliente", "nombre");
    // A blank name is no customer: the note is then the final consumer's, and cannot go on account.
    if (remito.clienteNombre && remito.clienteNombre->trimmed().isEmpty()) remito.clienteNombre.reset();
    remito.vendedorNombre = leer::textoOpcionalEn(obj, "vendedor", "name");
    remito.motivoAnulacion = leer::textoOpcional(obj, "motivo_anulacion");
    remito.items = leer::listaOpcional(obj, "items", &RemitoItemModel::fromJson);
    remito.ventaId = leer::textoOpcional(obj, "venta_id");
    // Read for their types only.
    (void)leer::enteroOpcional(obj, "subtotal");
    (void)leer::enteroOpcional(obj, "descuento");
    (void)leer::fechaHoraOpcional(obj, "anulado_at");
    return remito;
}
