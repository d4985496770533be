#pragma once
// The two REST calls of the sync protocol (the shape of core/network/rest.h).
#include "core/json/json.h"
#include "core/network/api_client.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class SyncApiService {
public:
    explicit SyncApiService(std::shared_ptr<ApiClient> client);

    // GET "/sync/pull", with the query "since" only when a marker is given. The answer's raw bytes: a large one is
    // read off the UI thread by the pull.
    QCoro::Task<QByteArray> pull(std::optional<QString> since) const;
    // POST "/sync/push": "device_id", "changes". The answer's body is not read.
    QCoro::Task<void> push(Json changes, QString deviceId) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
