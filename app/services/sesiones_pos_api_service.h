#pragma once
// The REST calls of the phone-pairing sessions (the shape of core/network/rest.h).
#include "core/network/api_client.h"
#include "models/sesion_pos_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class SesionesPosApiService {
public:
    explicit SesionesPosApiService(std::shared_ptr<ApiClient> client);

    // POST "/sesiones-pos" without a body: a new session.
    QCoro::Task<SesionPosModel> crear() const;
    // POST "/sesiones-pos/parear" with {"pairing_token"}: the answer's "id", the session the token pairs with.
    QCoro::Task<QString> parear(QString pairingToken) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
