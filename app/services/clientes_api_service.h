#pragma once
// The REST calls of customers and their current accounts (the shape of core/network/rest.h). Every answer is read
// strictly into its records; failures are the client's (ApiError) or the record's (FormatoInvalido). Customer ids
// are the backend's and go into the paths unchanged.
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/venta_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ClientesApiService {
public:
    explicit ClientesApiService(std::shared_ptr<ApiClient> client);

    // GET "/clientes", with "search" only when the text is not empty (no page parameter).
    QCoro::Task<PaginatedResponse<ClienteModel>> listar(std::optional<QString> search) const;
    // GET "/clientes/{id}".
    QCoro::Task<ClienteModel> ver(QString id) const;
    // POST "/clientes" with the customer body as the caller built it.
    QCoro::Task<ClienteModel> crear(Json body) const;
    // PUT "/clientes/{id}" with the customer body.
    QCoro::Task<ClienteModel> actualizar(QString id, Json body) const;
    // POST "/clientes/{id}/pagos" with {"id" (the person's action), "monto", "forma_pago", "nota" (null when
    // none), "device_id"}: the new balance, the integer "saldo" of the answer.
    QCoro::Task<qint64> registrarPago(QString id, QString accionId, QString deviceId, QString formaPago, qint64 monto,
                                      std::optional<QString> nota) const;
    // GET "/clientes/{id}/cuenta-corriente".
    QCoro::Task<ClienteCuentaCorrienteModel> cuentaCorriente(QString id) const;
    // GET "/clientes/{id}/estadisticas".
    QCoro::Task<ClienteEstadisticasModel> estadisticas(QString id) const;
    // GET "/clientes/{id}/ventas": a page of sales.
    QCoro::Task<PaginatedResponse<VentaModel>> ventas(QString id) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
