/*
 * Turns each operation on sales into one HTTP request and hands the answer to a reader: a record's
 * own fromJson, a page of records, or a list found under a named key. No method keeps state
 * between calls.
 */
#include "services/ventas_api_service.h"

#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

VentasApiService::VentasApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<VentaModel> VentasApiService::crear(Json body) const {
    return rest::leido(m_client->post(QStringLiteral("/ventas"), std::move(body)), &VentaModel::fromJson);
}

// The page is fixed, so only the first one can be reached from here. rest::consulta takes the
// optional as it is, which spares a check of estado.
QCoro::Task<PaginatedResponse<VentaModel>> VentasApiService::listar(std::optional<QString> estado) const {
    return rest::leido(m_client->get(QStringLiteral("/ventas"), rest::consulta({{"estado", estado}, {"page", 1}})),
                       rest::pagina(&VentaModel::fromJson));
}

QCoro::Task<VentaModel> VentasApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::venta(id)), &VentaModel::fromJson);
}

QCoro::Task<VentaModel> VentasApiService::anular(QString id, QString motivo) const {
    return rest::leido(m_client->post(ApiEndpoints::ventaAnular(id), Json{{"motivo", motivo}}), &VentaModel::fromJson);
}

QCoro::Task<VentasEstadisticasModel> VentasApiService::estadisticas() const {
    return rest::leido(m_client->get(QStringLiteral("/ventas/estadisticas")), &VentasEstadisticasModel::fromJson);
}

// The list arrives inside an object, so listaEn needs the key as well as the reader of one
// element.
QCoro::Task<QList<EstadisticaMensualModel>> VentasApiService::estadisticasMensuales() const {
    return rest::leido(m_client->get(QStringLiteral("/ventas/estadisticas-mensuales")),
                       rest::listaEn("meses", &EstadisticaMensualModel::fromJson));
}

QCoro::Task<QList<ProductoMasVendidoModel>> VentasApiService::productosMasVendidos(QString periodo) const {
    return rest::leido(
        m_client->get(QStringLiteral("/ventas/productos-mas-vendidos"), rest::consulta({{"periodo", periodo}})),
        rest::listaEn("productos", &ProductoMasVendidoModel::fromJson));
}
