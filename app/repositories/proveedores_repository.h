#pragma once
// Suppliers: the register, each supplier's current account, payments to it and its purchases. Online only: no
// local copy, no queue, no retry; every failure reaches the caller. A payment sends this device's id, read
// first (a failure to read it fails the payment before any request), and the "id" of the person's action: kept
// by a retry of the same payment to the same supplier after a failure, new for another payment. `listar` (none or an
// empty text lists them all), `ver`, `crear` and `actualizar` (the supplier form's map, sent unchanged),
// `cuentaCorriente` and `compras` are ProveedoresApiService's (the shape of repositories/repositorio.h).
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "core/network/id_de_accion.h"
#include "models/compra_model.h"
#include "models/proveedor_cuenta_corriente_model.h"
#include "models/proveedor_model.h"
#include "repositories/repositorio.h"
#include "services/proveedores_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class ProveedoresRepository : public Repositorio<ProveedoresApiService> {
public:
    ProveedoresRepository(ProveedoresApiService api, SecureStorageService storage);

    // The new balance, in cents. `accion` is the person's (core/network/id_de_accion.h).
    QCoro::Task<qint64> registrarPago(IdDeAccion accion, QString id, QString formaPago, qint64 monto,
                                      std::optional<QString> nota);

private:
    SecureStorageService m_storage;
};
