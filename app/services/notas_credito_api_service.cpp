/*
 * Creates credit notes for a sale and reads them back, either those of one sale or the general
 * listing. The two reads need different readers, because one answer is a plain list and the other
 * a page.
 */
#include "services/notas_credito_api_service.h"

#include "core/json/json.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

NotasCreditoApiService::NotasCreditoApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<NotaCreditoModel> NotasCreditoApiService::crear(QString ventaId, QString accionId,
                                                            QList<NotaCreditoItemDraft> items, QString motivo) const {
    // Each draft becomes one entry pairing a sale line's id with its quantity; with no drafts the
    // key still goes out as an empty array.
    Json lineas = Json::array();
    for (const NotaCreditoItemDraft& linea : items) {
        lineas.push_back(Json{{"venta_item_id", linea.ventaItemId}, {"cantidad", linea.cantidad}});
    }
    // Two ids are in play: the sale's goes in the path, the action's goes in the body as "id".
    return rest::leido(m_client->post(ApiEndpoints::ventaNotasCredito(ventaId),
                                      Json{{"id", accionId}, {"motivo", motivo}, {"items", std::move(lineas)}}),
                       &NotaCreditoModel::fromJson);
}

QCoro::Task<QList<NotaCreditoModel>> NotasCreditoApiService::porVenta(QString ventaId) const {
    return rest::leido(m_client->get(ApiEndpoints::ventaNotasCredito(ventaId)),
                       rest::lista(&NotaCreditoModel::fromJson));
}

QCoro::Task<PaginatedResponse<NotaCreditoModel>> NotasCreditoApiService::listar() const {
    return rest::leido(m_client->get(QStringLiteral("/notas-credito"), rest::consulta({{"page", 1}})),
                       rest::pagina(&NotaCreditoModel::fromJson));
}
