#pragma once
// The REST calls of suppliers and their current accounts (the shape of core/network/rest.h). Online only;
// every answer is read strictly into its records; failures are the client's (ApiError) or the record's
// (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "models/compra_model.h"
#include "models/proveedor_cuenta_corriente_model.h"
#include "models/proveedor_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ProveedoresApiService {
public:
    explicit ProveedoresApiService(std::shared_ptr<ApiClient> client);

    // GET "/proveedores" with "search" only when given and not empty; no "page".
    QCoro::Task<PaginatedResponse<ProveedorModel>> listar(std::optional<QString> search) const;
    // GET "/proveedores/{id}".
    QCoro::Task<ProveedorModel> ver(QString id) const;
    // POST "/proveedores" with the form's map, unchanged.
    QCoro::Task<ProveedorModel> crear(Json datos) const;
    // PUT "/proveedores/{id}" with the form's map, unchanged.
    QCoro::Task<ProveedorModel> actualizar(QString id, Json datos) const;
    // GET "/proveedores/{id}/cuenta-corriente".
    QCoro::Task<ProveedorCuentaCorrienteModel> cuentaCorriente(QString id) const;
    // POST "/proveedores/{id}/pagos" with "id" (the person's action), "monto", "forma_pago", "nota" (null when
    // none) and "device_id", in that order: the answer's "saldo".
    QCoro::Task<qint64> registrarPago(QString id, QString accionId, QString deviceId, QString formaPago, qint64 monto,
                                      std::optional<QString> nota) const;
    // GET "/proveedores/{id}/compras", no query.
    QCoro::Task<PaginatedResponse<CompraModel>> compras(QString id) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
