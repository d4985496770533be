/*
 * Builds the customer requests and pairs each with the reader of its answer: a record's
 * `fromJson`, that same reader wrapped by `rest::pagina` for lists, or `saldoDe` for a payment.
 * Paths holding a customer id come from `ApiEndpoints`; the rest are literals. Methods return the
 * task of `rest::leido` directly and keep no state besides the shared client.
 */
#include "services/clientes_api_service.h"

#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

namespace {

// Has the shape of a `fromJson`, so `rest::leido` can take it as a reader. The answer must be an
// object first, then "saldo" is read from it: {"saldo": 12500} gives 12500.
qint64 saldoDe(const Json& json) { return leer::entero(leer::objeto(json), "saldo"); }

}  // namespace

ClientesApiService::ClientesApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<ClienteModel>> ClientesApiService::listar(std::optional<QString> search) const {
    // An empty search box and no search become the same request. Only zero length counts as empty:
    // a text of one space is still sent.
    if (search && search->isEmpty()) search.reset();
    return rest::leido(m_client->get(QStringLiteral("/clientes"), rest::consulta({{"search", search}})),
                       rest::pagina(&ClienteModel::fromJson));
}

QCoro::Task<ClienteModel> ClientesApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::cliente(id)), &ClienteModel::fromJson);
}

// The body is not checked or completed here, so its keys are the caller's responsibility.
QCoro::Task<ClienteModel> ClientesApiService::crear(Json body) const {
    return rest::leido(m_client->post(QStringLiteral("/clientes"), body), &ClienteModel::fromJson);
}

QCoro::Task<ClienteModel> ClientesApiService::actualizar(QString id, Json body) const {
    return rest::leido(m_client->put(ApiEndpoints::cliente(id), body), &ClienteModel::fromJson);
}

QCoro::Task<qint64> ClientesApiService::registrarPago(QString id, QString accionId, QString deviceId, QString formaPago,
                                                      qint64 monto, std::optional<QString> nota) const {
    // Two ids are in play: `id` names the customer in the path, while `accionId` goes into the
    // body as "id". Both are plain strings, so swapping them would still compile.
    return rest::leido(m_client->post(ApiEndpoints::clientePagos(id), Json{{"id", accionId},
                                                                           {"monto", monto},
                                                                           {"forma_pago", formaPago},
                                                                           {"nota", rest::oNulo(nota)},
                                                                           {"device_id", deviceId}}),
                       &saldoDe);
}

QCoro::Task<ClienteCuentaCorrienteModel> ClientesApiService::cuentaCorriente(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::clienteCuentaCorriente(id)), &ClienteCuentaCorrienteModel::fromJson);
}

QCoro::Task<ClienteEstadisticasModel> ClientesApiService::estadisticas(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::clienteEstadisticas(id)), &ClienteEstadisticasModel::fromJson);
}

QCoro::Task<PaginatedResponse<VentaModel>> ClientesApiService::ventas(QString id) const {
    // Uses the sales record's own reader, so a change to `VentaModel::fromJson` also affects this
    // list.
    return rest::leido(m_client->get(ApiEndpoints::clienteVentas(id)), rest::pagina(&VentaModel::fromJson));
}
