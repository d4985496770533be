#include "repositories/ventas_repository.h"

#include "core/formato/dinero.h"
#include "core/network/primero_en_linea.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"

#include <QUuid>

#include <utility>

namespace {

const QString kTipoFactura = QStringLiteral("F");
const QString kTipoSinFactura = QStringLiteral("X");

QString nuevoId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// "2025-01-15T12:00:00.123Z": the instant in UTC with its milliseconds, as the backend orders offline sales.
QString instanteIsoUtc(const QDateTime& momento) { return momento.toUTC().toString(Qt::ISODateWithMs); }

Json cuerpoDeVenta(const NuevaVenta& venta, const QString& deviceId) {
    Json body = Json::object();
    if (venta.ventaId) body["id"] = *venta.ventaId;
    body["tipo_comprobante"] = venta.facturar ? kTipoFactura : kTipoSinFactura;
    body["forma_pago"] = venta.formaPago;
    body["device_id"] = deviceId;
    if (venta.clienteId) body["cliente_id"] = *venta.clienteId;
    if (venta.mpOrderId) body["mp_order_id"] = *venta.mpOrderId;
    Json items = Json::array();
    for (const CartItem& linea : venta.items)
        items.push_back(Json{{"articulo_id", linea.articulo.id}, {"cantidad", linea.cantidad}});
    body["items"] = std::move(items);
    return body;
}

}  // namespace

VentasRepository::VentasRepository(VentasApiService api, SecureStorageService storage, std::shared_ptr<AppDatabase> db,
                                   NegocioActual negocioActual, const Clock& clock)
    : Repositorio(std::move(api)),
      m_storage(std::move(storage)),
      m_db(std::move(db)),
      m_negocioActual(std::move(negocioActual)),
      m_clock(&clock) {}

// ---- Registering ---------------------------------------------------------------------------------

QCoro::Task<VentaModel> VentasRepository::crear(NuevaVenta venta) {
    const QString deviceId = co_await m_storage.getOrCreateDeviceId();
    const Json body = cuerpoDeVenta(venta, deviceId);

    co_return co_await primeroEnLinea([&] { return api().crear(body); },
                                      [&] { return crearOffline(venta, deviceId, body); }, Operacion::escritura);
}

QCoro::Task<VentaModel> VentasRepository::crearOffline(NuevaVenta venta, QString deviceId, Json body) {
    const std::optional<QString> negocio = negocioActual();
    co_await exigirNegocioLocal(*m_db, negocio);

    const QString id = venta.ventaId.value_or(nuevoId());
    // One instant for the row, the payload and the returned sale.
    const QDateTime momento = m_clock->nowUtc();

    qint64 subtotal = 0;
    for (const CartItem& linea : venta.items) subtotal += linea.subtotalCentavos();
    const qint64 porcentaje = co_await porcentajeDescuentoLocal(venta.clienteId);
    const qint64 descuento = descuentoPorcentaje(subtotal, static_cast<double>(porcentaje));
    const qint64 total = totalConDescuento(subtotal, static_cast<double>(porcentaje));

    // The row never says "F": the invoice is the backend's, asked for again by the replayed payload.
    LocalVentasCompanion fila =
        LocalVentasCompanion::insert(id, venta.formaPago, kTipoSinFactura, subtotal, descuento, total, momento);
    fila.clienteId = venta.clienteId;
    fila.deviceId = deviceId;
    fila.pendienteSync = true;

    Json payload = std::move(body);
    payload["id"] = id;  // in its place when the body had it, else at the end
    payload["ocurrida_en"] = instanteIsoUtc(momento);

    // The sale, its lines and its queue entry together: a failure leaves none of them, so a new attempt with
    // the same sale id can succeed and no sale is left pending with nothing queued to send it.
    co_await m_db->batch([&](SqlBatch& lote) {
        lote.insert(m_db->localVentas(), fila);
        for (const CartItem& linea : venta.items) {
            lote.insert(m_db->localVentaItems(),
                        LocalVentaItemsCompanion::insert(nuevoId(), id, linea.articulo.id, linea.cantidad,
                                                         linea.articulo.precio, linea.subtotalCentavos()));
        }
        encolarOperacion(lote, *m_db, TipoOperacionOffline::crearVenta, id, payload, momento);
    });

    VentaModel guardada;
    guardada.id = id;
    guardada.total = total;
    guardada.formaPago = venta.formaPago;
    guardada.estado = VentaModel::kEstadoCompletada;
    guardada.createdAt = momento.toLocalTime();
    guardada.subtotal = subtotal;
    guardada.descuento = descuento;
    guardada.pendienteSync = true;
    co_return guardada;
}

QCoro::Task<qint64> VentasRepository::porcentajeDescuentoLocal(std::optional<QString> clienteId) {
    if (!clienteId) co_return 0;
    const SqlQuery consulta{.where = LocalClientes::id.equals(*clienteId)};
    const std::optional<LocalCliente> cliente = co_await m_db->localClientes().selectSingle(consulta);
    co_return cliente ? cliente->porcentajeDescuento : 0;
}

std::optional<QString> VentasRepository::negocioActual() const {
    return m_negocioActual ? m_negocioActual() : std::nullopt;
}
