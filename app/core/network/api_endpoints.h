#pragma once
// Builders of the REST paths that carry an id. Ids go in unchanged, except the two noted below,
// which encode their argument as one path segment.
#include <QString>

namespace ApiEndpoints {

QString articulo(const QString& id);
// The code (typed, scanned or sent by a paired phone) is encoded as one path segment: a code of
// digits is unchanged, and "/", "?", "#", "%", "." or ".." cannot change the URL called.
QString articuloBuscarCodigo(const QString& codigo);
QString articuloAjustarStock(const QString& id);
QString articuloMovimientos(const QString& id);
QString venta(const QString& id);
QString ventaAnular(const QString& id);
QString ventaNotasCredito(const QString& id);
QString ventaFacturar(const QString& id);
QString ventaFacturaEnlace(const QString& id);
QString cliente(const QString& id);
QString clientePagos(const QString& id);
QString clienteCuentaCorriente(const QString& id);
QString clienteEstadisticas(const QString& id);
QString clienteVentas(const QString& id);
QString compra(const QString& id);
QString compraAnular(const QString& id);
QString proveedor(const QString& id);
QString proveedorPagos(const QString& id);
QString proveedorCuentaCorriente(const QString& id);
QString proveedorCompras(const QString& id);
QString remito(const QString& id);
QString remitoAnular(const QString& id);
QString remitoConvertirVenta(const QString& id);
QString presupuesto(const QString& id);
QString presupuestoAnular(const QString& id);
QString presupuestoConvertirVenta(const QString& id);
QString presupuestoEnlace(const QString& id);
QString presupuestoDuplicar(const QString& id);
QString vetDueno(const QString& id);
QString vetDuenoMascotas(const QString& id);
QString vetMascota(const QString& id);
QString vetConsultas(const QString& id);
QString vetConsulta(const QString& id);
QString vetAdjuntos(const QString& id);
QString vetAdjunto(const QString& id);
QString vetMedicaciones(const QString& id);
QString vetMedicacion(const QString& id);
QString vetAplicaciones(const QString& id);
QString vetAplicacion(const QString& id);
// The terminal id is percent-encoded as a URI component.
QString mercadoPagoModoIntegrado(const QString& id);
QString mercadoPagoPaymentIntentStatus(const QString& id);
QString empleado(const QString& id);
QString dispositivoDesactivar(const QString& id);
QString dispositivoReactivar(const QString& id);
QString dispositivoCerrarCaja(const QString& id);

}  // namespace ApiEndpoints
