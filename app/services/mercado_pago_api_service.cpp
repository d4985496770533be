/*
 * Links the business to Mercado Pago and drives charges on its Point terminals through the
 * backend. A charge runs in steps: crearCobro yields an id, consultarEstado is asked about that
 * id, and cancelarCobro withdraws it. No state is kept here between calls, so the caller must hold
 * on to both the charge id and the terminal id. The small lambdas pick one field out of an answer
 * where no whole record is needed.
 */
#include "services/mercado_pago_api_service.h"

#include "core/json/json.h"
#include "core/json/lectura.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

MercadoPagoApiService::MercadoPagoApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<bool> MercadoPagoApiService::estaConectado() const {
    return rest::leido(m_client->get(QStringLiteral("/tenant/mercadopago/status")),
                       [](const Json& r) { return leer::booleano(leer::objeto(r), "connected"); });
}

QCoro::Task<QString> MercadoPagoApiService::obtenerUrlDeConexion() const {
    // Only the address is handed back; nothing is opened here, so showing it to the person is the
    // caller's part.
    return rest::leido(m_client->post(QStringLiteral("/tenant/mercadopago/connect")),
                       [](const Json& r) { return leer::texto(leer::objeto(r), "authorization_url"); });
}

QCoro::Task<void> MercadoPagoApiService::desconectar() const {
    return rest::sinCuerpo(m_client->post(QStringLiteral("/tenant/mercadopago/disconnect")));
}

QCoro::Task<QList<PointDeviceModel>> MercadoPagoApiService::listarDispositivos() const {
    return rest::leido(m_client->get(QStringLiteral("/tenant/mercadopago/devices")),
                       rest::listaEn("devices", &PointDeviceModel::fromJson));
}

QCoro::Task<QList<PointDeviceModel>> MercadoPagoApiService::listarDispositivosNoIntegrados() const {
    // Same request as listarDispositivos, read from another key: a caller wanting both groups
    // makes two requests. A missing list counts as no terminals here, while a missing "devices"
    // fails there.
    return rest::leido(m_client->get(QStringLiteral("/tenant/mercadopago/devices")), [](const Json& r) {
        return leer::listaOpcional(leer::objeto(r), "otros_dispositivos", &PointDeviceModel::fromJson)
            .value_or(QList<PointDeviceModel>());
    });
}

QCoro::Task<void> MercadoPagoApiService::activarModoIntegrado(QString deviceId) const {
    return rest::sinCuerpo(m_client->post(ApiEndpoints::mercadoPagoModoIntegrado(deviceId)));
}

QCoro::Task<QString> MercadoPagoApiService::crearCobro(QString deviceId, qint64 monto) const {
    return rest::leido(m_client->post(QStringLiteral("/tenant/mercadopago/payment-intent"),
                                      Json{{"device_id", deviceId}, {"monto", monto}}),
                       [](const Json& r) { return leer::texto(leer::objeto(r), "payment_intent_id"); });
}

QCoro::Task<PointPaymentEstado> MercadoPagoApiService::consultarEstado(QString paymentIntentId) const {
    // The status is read as optional, so an answer without one still reaches
    // pointPaymentEstadoDeStatus, which decides its state, instead of failing as a format error.
    return rest::leido(m_client->get(ApiEndpoints::mercadoPagoPaymentIntentStatus(paymentIntentId)), [](const Json& r) {
        return pointPaymentEstadoDeStatus(leer::textoOpcional(leer::objeto(r), "status"));
    });
}

QCoro::Task<void> MercadoPagoApiService::cancelarCobro(QString deviceId, QString paymentIntentId) const {
    // Uses the same address as consultarEstado, with DELETE as the verb. The terminal goes in the
    // body, so the caller must keep the id it gave to crearCobro.
    return rest::sinCuerpo(
        m_client->del(ApiEndpoints::mercadoPagoPaymentIntentStatus(paymentIntentId), Json{{"device_id", deviceId}}));
}

QCoro::Task<PaginatedResponse<PointCobroModel>> MercadoPagoApiService::listarCobros(std::optional<QString> estado,
                                                                                    qint64 page, bool sinVenta) const {
    // Parameters without a value are left out: page 2 with no estado and sinVenta true gives
    // page=2 and sin_venta=1, while sinVenta false sends no sin_venta at all, not a 0.
    const QueryParams query =
        rest::consulta({{"page", page}, {"estado", std::move(estado)}, {"sin_venta", rest::soloSi(sinVenta, 1)}});
    return rest::leido(m_client->get(QStringLiteral("/tenant/mercadopago/cobros"), query),
                       rest::pagina(&PointCobroModel::fromJson));
}
