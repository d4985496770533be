/*
 * Turns each cash register operation into one HTTP request and passes it, with the reader for the
 * expected record, to `rest::leido`, whose task is returned directly. None of these methods is a
 * coroutine: the client is called before the method returns, and nothing here touches the service
 * afterwards. The only state is the shared client.
 */
#include "services/caja_api_service.h"

#include "core/network/rest.h"

#include <utility>

CajaApiService::CajaApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// The handler is moved because nothing here uses it again; of these methods, only this one passes
// one on.
QCoro::Task<CajaModel> CajaApiService::actual(QString deviceId, rest::SiIlegible siIlegible) const {
    return rest::leido(m_client->get(QStringLiteral("/caja/actual"), rest::consulta({{"device_id", deviceId}})),
                       &CajaModel::fromJson, std::move(siIlegible));
}

QCoro::Task<CajaModel> CajaApiService::abrir(QString id, QString deviceId, qint64 montoInicial,
                                             std::optional<QString> nombreDispositivo) const {
    // `rest::oNulo` keeps "nombre_dispositivo" in the body even without a name, as null instead of
    // a missing key.
    return rest::leido(
        m_client->post(QStringLiteral("/caja/abrir"), Json{{"id", id},
                                                           {"monto_inicial", montoInicial},
                                                           {"device_id", deviceId},
                                                           {"nombre_dispositivo", rest::oNulo(nombreDispositivo)}}),
        &CajaModel::fromJson);
}

QCoro::Task<CajaMovimientoModel> CajaApiService::registrarMovimiento(QString id, QString deviceId, qint64 monto,
                                                                     QString nota, QString tipo) const {
    // `monto` stays an integer all the way: 1500 is written as 1500, never as 1500.0. "tipo" goes
    // out as the caller gave it, with no check here.
    return rest::leido(
        m_client->post(QStringLiteral("/caja/movimiento"),
                       Json{{"id", id}, {"tipo", tipo}, {"monto", monto}, {"nota", nota}, {"device_id", deviceId}}),
        &CajaMovimientoModel::fromJson);
}

QCoro::Task<CajaModel> CajaApiService::cerrar(QString id, qint64 montoFinalDeclarado, QString deviceId) const {
    return rest::leido(
        m_client->post(QStringLiteral("/caja/cerrar"),
                       Json{{"id", id}, {"monto_final_declarado", montoFinalDeclarado}, {"device_id", deviceId}}),
        &CajaModel::fromJson);
}

QCoro::Task<PaginatedResponse<CajaModel>> CajaApiService::historial() const {
    // `rest::pagina` turns the reader of one register into the reader of a whole page of them.
    return rest::leido(m_client->get(QStringLiteral("/caja/historial")), rest::pagina(&CajaModel::fromJson));
}
