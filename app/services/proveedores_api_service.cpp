/*
 * Turns supplier operations into HTTP calls and their answers into models. A method picks the path
 * and, where needed, a query or body, calls the shared client, and passes the resulting task with
 * a reader to rest::leido, whose task it returns. None of the methods is a coroutine, so path and
 * body are built before the method returns, while its parameters still exist. The object keeps
 * nothing but the client from one call to the next.
 */
#include "services/proveedores_api_service.h"

#include "core/json/lectura.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

ProveedoresApiService::ProveedoresApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<ProveedorModel>> ProveedoresApiService::listar(std::optional<QString> search) const {
    return rest::leido(
        m_client->get(QStringLiteral("/proveedores"), rest::consulta({{"search", rest::noVacio(search)}})),
        rest::pagina(&ProveedorModel::fromJson));
}

QCoro::Task<ProveedorModel> ProveedoresApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::proveedor(id)), &ProveedorModel::fromJson);
}

QCoro::Task<ProveedorModel> ProveedoresApiService::crear(Json datos) const {
    return rest::leido(m_client->post(QStringLiteral("/proveedores"), std::move(datos)), &ProveedorModel::fromJson);
}

QCoro::Task<ProveedorModel> ProveedoresApiService::actualizar(QString id, Json datos) const {
    return rest::leido(m_client->put(ApiEndpoints::proveedor(id), std::move(datos)), &ProveedorModel::fromJson);
}

QCoro::Task<ProveedorCuentaCorrienteModel> ProveedoresApiService::cuentaCorriente(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::proveedorCuentaCorriente(id)),
                       &ProveedorCuentaCorrienteModel::fromJson);
}

// `id` names the supplier in the path, while `accionId` becomes the "id" of the body. The four
// QString parameters are adjacent, so a swapped pair still compiles.
QCoro::Task<qint64> ProveedoresApiService::registrarPago(QString id, QString accionId, QString deviceId,
                                                         QString formaPago, qint64 monto,
                                                         std::optional<QString> nota) const {
    // The reader is a lambda because only one integer is wanted from the answer's object, not a
    // model.
    return rest::leido(m_client->post(ApiEndpoints::proveedorPagos(id), Json{{"id", accionId},
                                                                             {"monto", monto},
                                                                             {"forma_pago", formaPago},
                                                                             {"nota", rest::oNulo(nota)},
                                                                             {"device_id", deviceId}}),
                       [](const Json& json) { return leer::entero(leer::objeto(json), "saldo"); });
}

QCoro::Task<PaginatedResponse<CompraModel>> ProveedoresApiService::compras(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::proveedorCompras(id)), rest::pagina(&CompraModel::fromJson));
}
