/*
 * Turns record ids and codes into REST paths, as text only: no request is made here. Most builders
 * hand their id to bajo(), which places it between a collection prefix and an optional suffix; the
 * code lookup and the Mercado Pago device path encode their argument first. The functions share no
 * state and can be called in any order. A result starts with "/" so that it can be appended to the
 * client's base URL, and it must not be encoded again, or "%2F" would become "%252F".
 */
#include "api_endpoints.h"

#include <QUrl>

namespace ApiEndpoints {

namespace {

// Percent-encodes a text as one URI component (only letters, digits and "-._~" stay as they are).
QString componente(const QString& texto) { return QString::fromLatin1(QUrl::toPercentEncoding(texto)); }

// One path segment: like componente(), and a segment of dots only ("." or "..") has its dots
// encoded too, so it cannot climb or stay in place in the path.
QString segmento(const QString& texto) {
    // Encoding comes first because it leaves dots alone, so comparing the dot count with the
    // length still finds a segment made only of dots: ".." becomes "%2E%2E", while "a.b" has one
    // dot in three characters and stays as it is. Replacing dots before encoding would turn the
    // new "%" into "%25".
    QString encoded = componente(texto);
    if (!encoded.isEmpty() && encoded.count(QLatin1Char('.')) == encoded.size())
        encoded.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return encoded;
}

// A record's path, "<coleccion><id>", or one under it, "<coleccion><id><resto>".
QString bajo(const char* coleccion, const QString& id, const char* resto = "") {
    // Nothing is inserted between the pieces, so `coleccion` must end with "/" and a non-empty
    // `resto` must begin with one: "/ventas/", "42" and "/anular" give "/ventas/42/anular".
    return QLatin1String(coleccion) + id + QLatin1String(resto);
}

}  // namespace

QString articulo(const QString& id) { return bajo("/articulos/", id); }
QString articuloBuscarCodigo(const QString& codigo) {
    // Expects the raw code, since an already encoded one would be encoded twice. "7/A 1" ends the
    // path as "7%2FA%201", still one segment.
    return QStringLiteral("/articulos/buscar-codigo/") + segmento(codigo);
}
QString articuloAjustarStock(const QString& id) { return bajo("/articulos/", id, "/ajustar-stock"); }
QString articuloMovimientos(const QString& id) { return bajo("/articulos/", id, "/movimientos"); }
QString venta(const QString& id) { return bajo("/ventas/", id); }
QString ventaAnular(const QString& id) { return bajo("/ventas/", id, "/anular"); }
QString ventaNotasCredito(const QString& id) { return bajo("/ventas/", id, "/notas-credito"); }
QString ventaFacturar(const QString& id) { return bajo("/ventas/", id, "/facturar"); }
QString ventaFacturaEnlace(const QString& id) { return bajo("/ventas/", id, "/factura/enlace"); }
QString cliente(const QString& id) { return bajo("/clientes/", id); }
QString clientePagos(const QString& id) { return bajo("/clientes/", id, "/pagos"); }
QString clienteCuentaCorriente(const QString& id) { return bajo("/clientes/", id, "/cuenta-corriente"); }
QString clienteEstadisticas(const QString& id) { return bajo("/clientes/", id, "/estadisticas"); }
QString clienteVentas(const QString& id) { return bajo("/clientes/", id, "/ventas"); }
QString compra(const QString& id) { return bajo("/compras/", id); }
QString compraAnular(const QString& id) { return bajo("/compras/", id, "/anular"); }
QString proveedor(const QString& id) { return bajo("/proveedores/", id); }
QString proveedorPagos(const QString& id) { return bajo("/proveedores/", id, "/pagos"); }
QString proveedorCuentaCorriente(const QString& id) { return bajo("/proveedores/", id, "/cuenta-corriente"); }
QString proveedorCompras(const QString& id) { return bajo("/proveedores/", id, "/compras"); }
QString remito(const QString& id) { return bajo("/remitos/", id); }
QString remitoAnular(const QString& id) { return bajo("/remitos/", id, "/anular"); }
QString remitoConvertirVenta(const QString& id) { return bajo("/remitos/", id, "/convertir-venta"); }
QString presupuesto(const QString& id) { return bajo("/presupuestos/", id); }
QString presupuestoAnular(const QString& id) { return bajo("/presupuestos/", id, "/anular"); }
QString presupuestoConvertirVenta(const QString& id) { return bajo("/presupuestos/", id, "/convertir-venta"); }
QString presupuestoEnlace(const QString& id) { return bajo("/presupuestos/", id, "/enlace"); }
QString presupuestoDuplicar(const QString& id) { return bajo("/presupuestos/", id, "/duplicar"); }
QString vetDueno(const QString& id) { return bajo("/veterinaria/duenos/", id); }
QString vetDuenoMascotas(const QString& id) { return bajo("/veterinaria/duenos/", id, "/mascotas"); }
QString vetMascota(const QString& id) { return bajo("/veterinaria/mascotas/", id); }
// Takes the id of the mascota, whose consultas hang under it, while vetConsulta() takes the
// consulta's own id. The adjuntos, medicaciones and aplicaciones follow the same pattern, so the
// plural and singular builders are not interchangeable.
QString vetConsultas(const QString& id) { return bajo("/veterinaria/mascotas/", id, "/consultas"); }
QString vetConsulta(const QString& id) { return bajo("/veterinaria/consultas/", id); }
QString vetAdjuntos(const QString& id) { return bajo("/veterinaria/mascotas/", id, "/adjuntos"); }
QString vetAdjunto(const QString& id) { return bajo("/veterinaria/adjuntos/", id); }
QString vetMedicaciones(const QString& id) { return bajo("/veterinaria/mascotas/", id, "/medicaciones"); }
QString vetMedicacion(const QString& id) { return bajo("/veterinaria/medicaciones/", id); }
QString vetAplicaciones(const QString& id) { return bajo("/veterinaria/mascotas/", id, "/aplicaciones"); }
QString vetAplicacion(const QString& id) { return bajo("/veterinaria/aplicaciones/", id); }
// Joined by hand because bajo() does not encode. With componente(), a "/" inside the id becomes
// "%2F" and adds no segment to the path.
QString mercadoPagoModoIntegrado(const QString& id) {
    return QStringLiteral("/tenant/mercadopago/devices/") + componente(id) + QStringLiteral("/modo-integrado");
}
QString mercadoPagoPaymentIntentStatus(const QString& id) { return bajo("/tenant/mercadopago/payment-intent/", id); }
QString empleado(const QString& id) { return bajo("/empleados/", id); }
QString dispositivoDesactivar(const QString& id) { return bajo("/dispositivos/", id, "/desactivar"); }
QString dispositivoReactivar(const QString& id) { return bajo("/dispositivos/", id, "/reactivar"); }
QString dispositivoCerrarCaja(const QString& id) { return bajo("/dispositivos/", id, "/cerrar-caja"); }

}  // namespace ApiEndpoints
