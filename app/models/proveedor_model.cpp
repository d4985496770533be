/*
 * Reads one supplier from JSON: a missing id or name fails it, while missing contact details stay
 * none and a missing "activo" counts as an active supplier.
 */
#include "models/proveedor_model.h"

#include "core/json/lectura.h"

ProveedorModel ProveedorModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ProveedorModel proveedor;
    proveedor.id = leer::texto(obj, "id");
    proveedor.nombre = leer::texto(obj, "nombre");
    proveedor.cuit = leer::textoOpcional(obj, "cuit");
    proveedor.contacto = leer::textoOpcional(obj, "contacto");
    proveedor.direccion = leer::textoOpcional(obj, "direccion");
    proveedor.telefono = leer::textoOpcional(obj, "telefono");
    proveedor.email = leer::textoOpcional(obj, "email");
    proveedor.activo = leer::booleano(obj, "activo", true);
    return proveedor;
}
