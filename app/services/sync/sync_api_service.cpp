/*
 * Sends the sync requests through the shared client, both asking for the answer as bytes: pull
 * hands them on, push drops them.
 */
#include "services/sync/sync_api_service.h"

#include "core/network/rest.h"

#include <utility>

SyncApiService::SyncApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QByteArray> SyncApiService::pull(std::optional<QString> since) const {
    return rest::crudo(
        m_client->get(QStringLiteral("/sync/pull"), rest::consulta({{"since", since}}), ResponseFormat::Bytes));
}

QCoro::Task<void> SyncApiService::push(Json changes, QString deviceId) const {
    // The braces fill the request's fields by position, the third left empty. changes is moved
    // into the body to spare copying a large batch.
    return rest::sinCuerpo(m_client->send({"POST",
                                           QStringLiteral("/sync/push"),
                                           {},
                                           Json{{"device_id", deviceId}, {"changes", std::move(changes)}},
                                           ResponseFormat::Bytes}));
}
