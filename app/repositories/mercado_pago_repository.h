#pragma once
// The business's Mercado Pago link and card charges on its Point terminals, through the backend. Online only:
// no local copy, no queue, no retry; every failure reaches the caller, which decides what it means (the
// profile and the point of sale take a failed `estaConectado` as not connected).
#include "core/formato/paginated_response.h"
#include "models/point_cobro_model.h"
#include "models/point_device_model.h"
#include "models/point_payment_estado.h"
#include "services/mercado_pago_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class MercadoPagoRepository {
public:
    explicit MercadoPagoRepository(MercadoPagoApiService api);

    QCoro::Task<bool> estaConectado();
    // The Mercado Pago authorisation page, for the system browser.
    QCoro::Task<QString> obtenerUrlDeConexion();
    QCoro::Task<void> desconectar();
    // The terminals in integrated mode, which can take a charge.
    QCoro::Task<QList<PointDeviceModel>> listarDispositivos();
    // The terminals not yet in integrated mode (a request of its own).
    QCoro::Task<QList<PointDeviceModel>> listarDispositivosNoIntegrados();
    QCoro::Task<void> activarModoIntegrado(QString deviceId);
    // The payment intent's id: the Point order id the sale later carries as "mp_order_id".
    QCoro::Task<QString> crearCobro(QString deviceId, qint64 monto);
    QCoro::Task<PointPaymentEstado> consultarEstado(QString paymentIntentId);
    QCoro::Task<void> cancelarCobro(QString deviceId, QString paymentIntentId);
    // `page` from 1; `estado` one of the backend's words, or none for all.
    QCoro::Task<PaginatedResponse<PointCobroModel>> listarCobros(std::optional<QString> estado, qint64 page,
                                                                 bool sinVenta);

    // The card-charge dialog calls the service directly to switch terminals to integrated mode.
    const MercadoPagoApiService& api() const noexcept { return m_api; }

private:
    MercadoPagoApiService m_api;
};
