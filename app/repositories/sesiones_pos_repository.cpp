/*
 * Forwards opening a pairing session and pairing by token to the service, returning its tasks
 * without awaiting them.
 */
#include "repositories/sesiones_pos_repository.h"

#include <utility>

SesionesPosRepository::SesionesPosRepository(SesionesPosApiService api) : m_api(std::move(api)) {}

QCoro::Task<SesionPosModel> SesionesPosRepository::crear() const { return m_api.crear(); }

QCoro::Task<QString> SesionesPosRepository::parear(QString pairingToken) const {
    return m_api.parear(std::move(pairingToken));
}
