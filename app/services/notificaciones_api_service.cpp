/*
 * Fetches the dashboard notices and the low-stock list with two independent GET requests without
 * parameters, each answer being read whole by its model; the second lives under the articles'
 * path.
 */
#include "services/notificaciones_api_service.h"

#include "core/network/rest.h"

#include <utility>

NotificacionesApiService::NotificacionesApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<NotificacionesModel> NotificacionesApiService::listar() const {
    return rest::leido(m_client->get(QStringLiteral("/notificaciones")), &NotificacionesModel::fromJson);
}

QCoro::Task<FaltantesModel> NotificacionesApiService::faltantes() const {
    return rest::leido(m_client->get(QStringLiteral("/articulos/stock-bajo")), &FaltantesModel::fromJson);
}
