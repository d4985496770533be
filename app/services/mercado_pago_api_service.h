#pragma once
// The REST calls of the business's Mercado Pago link and its Point terminals, all under "/tenant/mercadopago"
// (the shape of core/network/rest.h). The backend talks to Mercado Pago; online only. Every answer is read
// strictly; failures are the client's (ApiError) or the answer's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/network/api_client.h"
#include "models/point_cobro_model.h"
#include "models/point_device_model.h"
#include "models/point_payment_estado.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MercadoPagoApiService {
public:
    explicit MercadoPagoApiService(std::shared_ptr<ApiClient> client);

    // GET "/status": the boolean "connected".
    QCoro::Task<bool> estaConectado() const;
    // POST "/connect", no body: the text "authorization_url".
    QCoro::Task<QString> obtenerUrlDeConexion() const;
    // POST "/disconnect", no body; the answer is not read.
    QCoro::Task<void> desconectar() const;
    // GET "/devices": the "devices" list (required), the terminals in integrated mode.
    QCoro::Task<QList<PointDeviceModel>> listarDispositivos() const;
    // GET "/devices": the "otros_dispositivos" list, empty when absent or null.
    QCoro::Task<QList<PointDeviceModel>> listarDispositivosNoIntegrados() const;
    // POST "/devices/{id}/modo-integrado", the terminal id encoded as one path segment, no body.
    QCoro::Task<void> activarModoIntegrado(QString deviceId) const;
    // POST "/payment-intent" with {"device_id", "monto"}: the text "payment_intent_id".
    QCoro::Task<QString> crearCobro(QString deviceId, qint64 monto) const;
    // GET "/payment-intent/{id}": the state judged from "status".
    QCoro::Task<PointPaymentEstado> consultarEstado(QString paymentIntentId) const;
    // DELETE "/payment-intent/{id}" with {"device_id"}; the answer is not read.
    QCoro::Task<void> cancelarCobro(QString deviceId, QString paymentIntentId) const;
    // GET "/cobros" with "page", then "estado" only when given and "sin_venta" = 1 only when asked.
    QCoro::Task<PaginatedResponse<PointCobroModel>> listarCobros(std::optional<QString> estado, qint64 page,
                                                                 bool sinVenta) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
