#pragma once
// Suppliers: the register, each supplier's current account, payments to it and its purchases. Online only: no
// local copy, no queue, no retry; every failure reaches the caller. A payment sends this device's id, read
// first: a failure to read it fails the payment before any request.
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "models/compra_model.h"
#include "models/proveedor_cuenta_corriente_model.h"
#include "models/proveedor_model.h"
#include "services/proveedores_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class ProveedoresRepository {
public:
    ProveedoresRepository(ProveedoresApiService api, SecureStorageService storage);

    // None or an empty text lists them all.
    QCoro::Task<PaginatedResponse<ProveedorModel>> listar(std::optional<QString> search);
    QCoro::Task<ProveedorModel> ver(QString id);
    // `datos` as the supplier form builds it, sent unchanged.
    QCoro::Task<ProveedorModel> crear(Json datos);
    QCoro::Task<ProveedorModel> actualizar(QString id, Json datos);
    QCoro::Task<ProveedorCuentaCorrienteModel> cuentaCorriente(QString id);
    // The new balance, in cents.
    QCoro::Task<qint64> registrarPago(QString id, QString formaPago, qint64 monto, std::optional<QString> nota);
    QCoro::Task<PaginatedResponse<CompraModel>> compras(QString id);

private:
    ProveedoresApiService m_api;
    SecureStorageService m_storage;
};
