#include "api_endpoints.h"

#include <QUrl>

namespace ApiEndpoints {

namespace {

// Percent-encodes a text as one URI component (only letters, digits and "-._~" stay as they are).
QString componente(const QString& texto) { return QString::fromLatin1(QUrl::toPercentEncoding(texto)); }

// One path segment: like componente(), and a segment of dots only ("." or "..") has its dots
// encoded too, so it cannot climb or stay in place in the path.
QString segmento(const QString& texto) {
    QString encoded = componente(texto);
    if (!encoded.isEmpty() && encoded.count(QLatin1Char('.')) == encoded.size())
        encoded.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return encoded;
}

}  // namespace

QString articulo(const QString& id) { return QStringLiteral("/articulos/") + id; }
QString articuloBuscarCodigo(const QString& codigo) {
    return QStringLiteral("/articulos/buscar-codigo/") + segmento(codigo);
}
QString articuloAjustarStock(const QString& id) {
    return QStringLiteral("/articulos/") + id + QStringLiteral("/ajustar-stock");
}
QString articuloMovimientos(const QString& id) {
    return QStringLiteral("/articulos/") + id + QStringLiteral("/movimientos");
}
QString venta(const QString& id) { return QStringLiteral("/ventas/") + id; }
QString ventaAnular(const QString& id) { return QStringLiteral("/ventas/") + id + QStringLiteral("/anular"); }
QString ventaNotasCredito(const QString& id) {
    return QStringLiteral("/ventas/") + id + QStringLiteral("/notas-credito");
}
QString ventaFacturar(const QString& id) { return QStringLiteral("/ventas/") + id + QStringLiteral("/facturar"); }
QString ventaFacturaEnlace(const QString& id) {
    return QStringLiteral("/ventas/") + id + QStringLiteral("/factura/enlace");
}
QString cliente(const QString& id) { return QStringLiteral("/clientes/") + id; }
QString clientePagos(const QString& id) { return QStringLiteral("/clientes/") + id + QStringLiteral("/pagos"); }
QString clienteCuentaCorriente(const QString& id) {
    return QStringLiteral("/clientes/") + id + QStringLiteral("/cuenta-corriente");
}
QString clienteEstadisticas(const QString& id) {
    return QStringLiteral("/clientes/") + id + QStringLiteral("/estadisticas");
}
QString clienteVentas(const QString& id) { return QStringLiteral("/clientes/") + id + QStringLiteral("/ventas"); }
QString compra(const QString& id) { return QStringLiteral("/compras/") + id; }
QString compraAnular(const QString& id) { return QStringLiteral("/compras/") + id + QStringLiteral("/anular"); }
QString proveedor(const QString& id) { return QStringLiteral("/proveedores/") + id; }
QString proveedorPagos(const QString& id) { return QStringLiteral("/proveedores/") + id + QStringLiteral("/pagos"); }
QString proveedorCuentaCorriente(const QString& id) {
    return QStringLiteral("/proveedores/") + id + QStringLiteral("/cuenta-corriente");
}
QString proveedorCompras(const QString& id) {
    return QStringLiteral("/proveedores/") + id + QStringLiteral("/compras");
}
QString remito(const QString& id) { return QStringLiteral("/remitos/") + id; }
QString remitoAnular(const QString& id) { return QStringLiteral("/remitos/") + id + QStringLiteral("/anular"); }
QString remitoConvertirVenta(const QString& id) {
    return QStringLiteral("/remitos/") + id + QStringLiteral("/convertir-venta");
}
QString presupuesto(const QString& id) { return QStringLiteral("/presupuestos/") + id; }
QString presupuestoAnular(const QString& id) {
    return QStringLiteral("/presupuestos/") + id + QStringLiteral("/anular");
}
QString presupuestoConvertirVenta(const QString& id) {
    return QStringLiteral("/presupuestos/") + id + QStringLiteral("/convertir-venta");
}
QString presupuestoEnlace(const QString& id) {
    return QStringLiteral("/presupuestos/") + id + QStringLiteral("/enlace");
}
QString presupuestoDuplicar(const QString& id) {
    return QStringLiteral("/presupuestos/") + id + QStringLiteral("/duplicar");
}
QString vetDueno(const QString& id) { return QStringLiteral("/veterinaria/duenos/") + id; }
QString vetDuenoMascotas(const QString& id) {
    return QStringLiteral("/veterinaria/duenos/") + id + QStringLiteral("/mascotas");
}
QString vetMascota(const QString& id) { return QStringLiteral("/veterinaria/mascotas/") + id; }
QString vetConsultas(const QString& id) {
    return QStringLiteral("/veterinaria/mascotas/") + id + QStringLiteral("/consultas");
}
QString vetConsulta(const QString& id) { return QStringLiteral("/veterinaria/consultas/") + id; }
QString vetAdjuntos(const QString& id) {
    return QStringLiteral("/veterinaria/mascotas/") + id + QStringLiteral("/adjuntos");
}
QString vetAdjunto(const QString& id) { return QStringLiteral("/veterinaria/adjuntos/") + id; }
QString vetMedicaciones(const QString& id) {
    return QStringLiteral("/veterinaria/mascotas/") + id + QStringLiteral("/medicaciones");
}
QString vetMedicacion(const QString& id) { return QStringLiteral("/veterinaria/medicaciones/") + id; }
QString vetAplicaciones(const QString& id) {
    return QStringLiteral("/veterinaria/mascotas/") + id + QStringLiteral("/aplicaciones");
}
QString vetAplicacion(const QString& id) { return QStringLiteral("/veterinaria/aplicaciones/") + id; }
QString mercadoPagoModoIntegrado(const QString& id) {
    return QStringLiteral("/tenant/mercadopago/devices/") + componente(id) + QStringLiteral("/modo-integrado");
}
QString mercadoPagoPaymentIntentStatus(const QString& id) {
    return QStringLiteral("/tenant/mercadopago/payment-intent/") + id;
}
QString empleado(const QString& id) { return QStringLiteral("/empleados/") + id; }
QString dispositivoDesactivar(const QString& id) {
    return QStringLiteral("/dispositivos/") + id + QStringLiteral("/desactivar");
}
QString dispositivoReactivar(const QString& id) {
    return QStringLiteral("/dispositivos/") + id + QStringLiteral("/reactivar");
}
QString dispositivoCerrarCaja(const QString& id) {
    return QStringLiteral("/dispositivos/") + id + QStringLiteral("/cerrar-caja");
}

}  // namespace ApiEndpoints
