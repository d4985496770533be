/*
 * Lists, reads, creates and annuls purchases through the shared client, each answer going to
 * `CompraModel::fromJson` by way of `rest::leido`. Creating is the only call that assembles its
 * body in steps, since one key is conditional and the lines come from drafts.
 */
#include "services/compras_api_service.h"

#include "core/json/json.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

ComprasApiService::ComprasApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<CompraModel>> ComprasApiService::listar() const {
    // The page is fixed, so purchases beyond the first page are not reachable through this method.
    return rest::leido(m_client->get(QStringLiteral("/compras"), rest::consulta({{"page", 1}})),
                       rest::pagina(&CompraModel::fromJson));
}

QCoro::Task<CompraModel> ComprasApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::compra(id)), &CompraModel::fromJson);
}

QCoro::Task<CompraModel> ComprasApiService::crear(QString id, QString deviceId, bool actualizaCosto, QString formaPago,
                                                  QList<CompraItemDraft> items, QString numeroFactura,
                                                  QString proveedorId) const {
    Json body{
        {"id", id}, {"proveedor_id", proveedorId}, {"forma_pago", formaPago}, {"actualiza_costo", actualizaCosto}};
    // An empty invoice number leaves the key out altogether instead of sending "".
    if (!numeroFactura.isEmpty()) body["numero_factura"] = numeroFactura;
    body["device_id"] = deviceId;
    // Starts as an explicit array: a default `Json` is null, and a purchase without items would
    // then send null instead of [].
    Json lineas = Json::array();
    // Only the article's id is taken from the draft. Lines are not merged, so the same article
    // twice gives two entries, in list order.
    for (const CompraItemDraft& linea : items) {
        lineas.push_back(Json{{"articulo_id", linea.articulo.id},
                              {"cantidad", linea.cantidad},
                              {"precio_unitario", linea.precioUnitario}});
    }
    body["items"] = std::move(lineas);
    return rest::leido(m_client->post(QStringLiteral("/compras"), std::move(body)), &CompraModel::fromJson);
}

QCoro::Task<CompraModel> ComprasApiService::anular(QString id, QString motivo) const {
    return rest::leido(m_client->post(ApiEndpoints::compraAnular(id), Json{{"motivo", motivo}}),
                       &CompraModel::fromJson);
}
