/*
 * Reads a supplier's balance together with a page of movements, leaving the page to the generic
 * PaginatedResponse reader.
 */
#include "models/proveedor_cuenta_corriente_model.h"

#include "core/json/lectura.h"

ProveedorCuentaCorrienteModel ProveedorCuentaCorrienteModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    return ProveedorCuentaCorrienteModel{leer::entero(obj, "saldo"),
                                         leer::objeto(obj, "movimientos", [](const Json& pagina) {
                                             // The page reader is given the movement's own
                                             // fromJson to build its elements.
                                             return PaginatedResponse<CuentaCorrienteMovimientoModel>::fromJson(
                                                 pagina, &CuentaCorrienteMovimientoModel::fromJson);
                                         })};
}
