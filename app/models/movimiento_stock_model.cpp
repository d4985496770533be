/*
 * Reads one stock movement from JSON, flattening the nested user to a name.
 */
#include "models/movimiento_stock_model.h"

#include "core/json/lectura.h"

MovimientoStockModel MovimientoStockModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    MovimientoStockModel m;
    m.id = leer::texto(obj, "id");
    m.cantidad = leer::entero(obj, "cantidad");
    m.motivo = leer::texto(obj, "motivo");
    m.nota = leer::textoOpcional(obj, "nota");
    // The lambda itself returns an optional, so the result is nested twice. value_or flattens it:
    // no user and a user without a name both end as none.
    m.usuarioNombre = leer::objetoOpcional(obj, "usuario", [](const Json& usuario) {
                          return leer::textoOpcional(usuario, "name");
                      }).value_or(std::nullopt);
    m.createdAt = leer::horaLocal(obj, "created_at");
    return m;
}
