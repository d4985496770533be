/*
 * Builds a ClienteModel from the backend's JSON, one key at a time, and holds the fixed table of
 * VAT conditions. A required key that is missing or of another type throws, so the caller never
 * receives a half-filled customer.
 */
#include "models/cliente_model.h"

#include "core/json/lectura.h"

const QList<CondicionIvaCliente>& CondicionIvaCliente::todas() {
    // Built once, on the first call; the reference returned stays valid until the program exits.
    static const QList<CondicionIvaCliente> condiciones = {
        {QStringLiteral("consumidor_final"), QStringLiteral("Consumidor Final")},
        {QStringLiteral("responsable_inscripto"), QStringLiteral("Responsable Inscripto")},
        {QStringLiteral("monotributista"), QStringLiteral("Monotributista")},
        {QStringLiteral("exento"), QStringLiteral("Exento")},
    };
    return condiciones;
}

ClienteModel ClienteModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ClienteModel cliente;
    cliente.id = leer::texto(obj, "id");
    cliente.nombre = leer::texto(obj, "nombre");
    cliente.dniCuit = leer::textoOpcional(obj, "dni_cuit");
    // Not checked against todas(): a code outside the table is kept as it came.
    cliente.condicionIva = leer::texto(obj, "condicion_iva");
    cliente.direccion = leer::textoOpcional(obj, "direccion");
    cliente.telefono = leer::textoOpcional(obj, "telefono");
    cliente.email = leer::textoOpcional(obj, "email");
    cliente.zona = leer::textoOpcional(obj, "zona");
    cliente.porcentajeDescuento = leer::entero(obj, "porcentaje_descuento", 0);
    cliente.activo = leer::booleano(obj, "activo", true);
    // Stays empty when null, because no limit and a limit of 0 cents are different things.
    cliente.limiteCuentaCorriente = leer::enteroOpcional(obj, "limite_cuenta_corriente");
    return cliente;
}
