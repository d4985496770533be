/*
 * Reads a customer's balance and limit, and one page of movements through the generic page reader.
 */
#include "models/cliente_cuenta_corriente_model.h"

#include "core/json/lectura.h"

ClienteCuentaCorrienteModel ClienteCuentaCorrienteModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ClienteCuentaCorrienteModel cuenta;
    cuenta.saldo = leer::entero(obj, "saldo");
    cuenta.limite = leer::enteroOpcional(obj, "limite");
    // The lambda supplies the reader for single movements, because leer::objeto passes on only the
    // page's JSON.
    cuenta.movimientos = leer::objeto(obj, "movimientos", [](const Json& pagina) {
        return PaginatedResponse<CuentaCorrienteMovimientoModel>::fromJson(pagina,
                                                                           &CuentaCorrienteMovimientoModel::fromJson);
    });
    return cuenta;
}
