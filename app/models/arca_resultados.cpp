/*
 * Turns the answers of three ARCA calls into plain values; a missing required key throws, so a
 * caller does not get a half-filled result.
 */
#include "models/arca_resultados.h"

#include "core/json/lectura.h"

ArcaPruebaResultado ArcaPruebaResultado::fromJson(const Json& json) {
    leer::objeto(json);
    ArcaPruebaResultado r;
    r.mensaje = leer::texto(json, "message");
    r.ok = true;
    const Json& ultimos = leer::objeto(json, "ultimos");
    leer::detalle::enRuta("ultimos", [&] {
        // The keys are data here, not fixed names: {"A": 12, "B": 40} gives the pairs A, 12 and B,
        // 40, and an empty object gives an empty list.
        for (const auto& item : ultimos.items())
            r.ultimos.append({QString::fromStdString(item.key()), leer::entero(ultimos, item.key())});
    });
    return r;
}

ArcaPedidoCertificado ArcaPedidoCertificado::fromJson(const Json& json) {
    leer::objeto(json);
    return {leer::texto(json, "archivo"), leer::texto(json, "csr")};
}

ArcaEnlaceFactura ArcaEnlaceFactura::fromJson(const Json& json) {
    leer::objeto(json);
    return {leer::texto(json, "enlace"), leer::texto(json, "whatsapp")};
}
