/*
 * Posts the pairing-session requests through the shared client and gives rest::leido the function
 * that turns each answer into its result.
 */
#include "services/sesiones_pos_api_service.h"

#include "core/json/lectura.h"
#include "core/network/rest.h"

#include <utility>

namespace {
QString idDeLaRespuesta(const Json& json) { return leer::texto(leer::objeto(json), "id"); }
}  // namespace

SesionesPosApiService::SesionesPosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<SesionPosModel> SesionesPosApiService::crear() const {
    return rest::leido(m_client->post(QStringLiteral("/sesiones-pos")), &SesionPosModel::fromJson);
}

// The token travels in the body, not in the path, and idDeLaRespuesta takes just the id without
// building a SesionPosModel.
QCoro::Task<QString> SesionesPosApiService::parear(QString pairingToken) const {
    return rest::leido(m_client->post(QStringLiteral("/sesiones-pos/parear"), Json{{"pairing_token", pairingToken}}),
                       &idDeLaRespuesta);
}
