#include "services/ventas_api_service.h"

#include "core/json/lectura.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

namespace {

// The list under `clave` of the answer's object, each element read by `fabrica`.
template <typename Fabrica>
auto listaDe(const char* clave, Fabrica fabrica) {
    return [clave, fabrica](const Json& json) { return leer::lista(leer::objeto(json), clave, fabrica); };
}

}  // namespace

VentasApiService::VentasApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<VentaModel> VentasApiService::crear(Json body) const {
    return rest::leido(m_client->post(QStringLiteral("/ventas"), std::move(body)), &VentaModel::fromJson);
}

QCoro::Task<PaginatedResponse<VentaModel>> VentasApiService::listar(std::optional<QString> estado) const {
    QueryParams query;
    if (estado) query.append({QStringLiteral("estado"), *estado});
    query.append({QStringLiteral("page"), QStringLiteral("1")});
    return rest::leido(m_client->get(QStringLiteral("/ventas"), std::move(query)), rest::pagina(&VentaModel::fromJson));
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

QCoro::Task<QList<EstadisticaMensualModel>> VentasApiService::estadisticasMensuales() const {
    return rest::leido(m_client->get(QStringLiteral("/ventas/estadisticas-mensuales")),
                       listaDe("meses", &EstadisticaMensualModel::fromJson));
}

QCoro::Task<QList<ProductoMasVendidoModel>> VentasApiService::productosMasVendidos(QString periodo) const {
    return rest::leido(m_client->get(QStringLiteral("/ventas/productos-mas-vendidos"), {{QStringLiteral("periodo"), periodo}}),
                       listaDe("productos", &ProductoMasVendidoModel::fromJson));
}
