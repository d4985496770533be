/*
 * Builds the requests for delivery notes and gives the client's task to rest::leido together with
 * the reader for the answer. `crear` assembles its body in steps, because one field is optional
 * and the lines are a list; the others write theirs inline or need none. Converting a note yields
 * a sale, so that method reads a VentaModel instead of a RemitoModel.
 */
#include "services/remitos_api_service.h"

#include "core/json/json.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

RemitosApiService::RemitosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<RemitoModel>> RemitosApiService::listar() const {
    return rest::leido(m_client->get(QStringLiteral("/remitos"), rest::consulta({{"page", 1}})),
                       rest::pagina(&RemitoModel::fromJson));
}

QCoro::Task<RemitoModel> RemitosApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::remito(id)), &RemitoModel::fromJson);
}

QCoro::Task<RemitoModel> RemitosApiService::crear(QString id, std::optional<QString> clienteId,
                                                  QList<ItemCantidadDraft> items) const {
    Json body{{"id", id}};
    // Without a client the key is left out altogether, not sent as null.
    if (clienteId) body["cliente_id"] = *clienteId;
    // Starting from an explicit array makes an empty list of items go out as [] and not as null.
    Json lineas = Json::array();
    for (const ItemCantidadDraft& linea : items) {
        lineas.push_back(Json{{"articulo_id", linea.articulo.id}, {"cantidad", linea.cantidad}});
    }
    body["items"] = std::move(lineas);
    return rest::leido(m_client->post(QStringLiteral("/remitos"), std::move(body)), &RemitoModel::fromJson);
}

QCoro::Task<RemitoModel> RemitosApiService::anular(QString id, QString motivo) const {
    return rest::leido(m_client->post(ApiEndpoints::remitoAnular(id), Json{{"motivo", motivo}}),
                       &RemitoModel::fromJson);
}

QCoro::Task<VentaModel> RemitosApiService::convertirAVenta(QString id, QString accionId, QString formaPago,
                                                           QString deviceId) const {
    return rest::leido(
        m_client->post(
            ApiEndpoints::remitoConvertirVenta(id),
            Json{{"id", accionId}, {"tipo_comprobante", "X"}, {"forma_pago", formaPago}, {"device_id", deviceId}}),
        &VentaModel::fromJson);
}
