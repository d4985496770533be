#pragma once
// The phone-pairing sessions. Neither operation has a fallback: every failure (an expired or unknown token
// included) reaches the caller.
#include "models/sesion_pos_model.h"
#include "services/sesiones_pos_api_service.h"

#include <QCoro/QCoroTask>
#include <QString>

class SesionesPosRepository {
public:
    explicit SesionesPosRepository(SesionesPosApiService api);

    // A new session.
    QCoro::Task<SesionPosModel> crear() const;
    // The id of the session that the token pairs with.
    QCoro::Task<QString> parear(QString pairingToken) const;

private:
    SesionesPosApiService m_api;
};
