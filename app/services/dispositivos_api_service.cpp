/*
 * Lists the business's devices, switches one off or on and closes its register; each call becomes
 * one ApiClient request whose task goes to a rest helper, which yields the records read or just
 * completion.
 */
#include "services/dispositivos_api_service.h"

#include "core/json/json.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

DispositivosApiService::DispositivosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<DispositivoModel>> DispositivosApiService::listar() const {
    return rest::leido(m_client->get(QStringLiteral("/dispositivos")), rest::lista(&DispositivoModel::fromJson));
}

QCoro::Task<void> DispositivosApiService::desactivar(QString id) const {
    return rest::sinCuerpo(m_client->post(ApiEndpoints::dispositivoDesactivar(id)));
}

QCoro::Task<void> DispositivosApiService::reactivar(QString id) const {
    return rest::sinCuerpo(m_client->post(ApiEndpoints::dispositivoReactivar(id)));
}

QCoro::Task<CajaModel> DispositivosApiService::cerrarCaja(QString id, qint64 montoFinalDeclarado) const {
    // The body holds only the declared amount, as the integer given; the device is named by the
    // path alone.
    return rest::leido(
        m_client->post(ApiEndpoints::dispositivoCerrarCaja(id), Json{{"monto_final_declarado", montoFinalDeclarado}}),
        &CajaModel::fromJson);
}
