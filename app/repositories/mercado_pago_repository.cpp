/*
 * Forwards the account connection, the Point devices and their charges to the API service; it
 * keeps no charge or connection state, so callers must hold on to the ids they need between calls.
 */
#include "repositories/mercado_pago_repository.h"

#include <utility>

MercadoPagoRepository::MercadoPagoRepository(MercadoPagoApiService api) : m_api(std::move(api)) {}

QCoro::Task<bool> MercadoPagoRepository::estaConectado() { return m_api.estaConectado(); }

QCoro::Task<QString> MercadoPagoRepository::obtenerUrlDeConexion() { return m_api.obtenerUrlDeConexion(); }

QCoro::Task<void> MercadoPagoRepository::desconectar() { return m_api.desconectar(); }

QCoro::Task<QList<PointDeviceModel>> MercadoPagoRepository::listarDispositivos() { return m_api.listarDispositivos(); }

QCoro::Task<QList<PointDeviceModel>> MercadoPagoRepository::listarDispositivosNoIntegrados() {
    return m_api.listarDispositivosNoIntegrados();
}

QCoro::Task<void> MercadoPagoRepository::activarModoIntegrado(QString deviceId) {
    return m_api.activarModoIntegrado(std::move(deviceId));
}

// The amount is passed as the integer received, with no conversion or range check here.
QCoro::Task<QString> MercadoPagoRepository::crearCobro(QString deviceId, qint64 monto) {
    return m_api.crearCobro(std::move(deviceId), monto);
}

// One query per call: nothing here repeats it or waits for a final state, so following a charge
// means calling again.
QCoro::Task<PointPaymentEstado> MercadoPagoRepository::consultarEstado(QString paymentIntentId) {
    return m_api.consultarEstado(std::move(paymentIntentId));
}

// Needs the device's id as well as the payment's, so the caller has to keep both while a charge is
// open.
QCoro::Task<void> MercadoPagoRepository::cancelarCobro(QString deviceId, QString paymentIntentId) {
    return m_api.cancelarCobro(std::move(deviceId), std::move(paymentIntentId));
}

// An absent estado and the page number go on as given, with no default filter or lower bound
// applied here.
QCoro::Task<PaginatedResponse<PointCobroModel>> MercadoPagoRepository::listarCobros(std::optional<QString> estado,
                                                                                    qint64 page, bool sinVenta) {
    return m_api.listarCobros(std::move(estado), page, sinVenta);
}
