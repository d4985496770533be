#pragma once
// The customers: the list and search, one customer, creating (with the offline twin that lets the counter
// register a customer without the backend and sell to it at once) and updating, and the current account, its
// payments, the statistics and the sales of one customer.
//
// Only creating has a fallback, and only a request without any answer triggers it: an error status or an
// unreadable answer reaches the caller and nothing is stored locally. The customer search of the point of sale
// needs the backend. `listar` ("search" only when the text is not empty), `ver`, `actualizar`, `cuentaCorriente`,
// `estadisticas` and `ventas` are ClientesApiService's (the shape of repositories/repositorio.h).
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/id_de_accion.h"
#include "core/offline/app_database.h"
#include "core/platform/clock.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/venta_model.h"
#include "repositories/repositorio.h"
#include "services/clientes_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ClientesRepository : public Repositorio<ClientesApiService> {
public:
    // The business the session is signed in to (none when signed out): the local copy serves one at a time.
    using NegocioActual = std::function<std::optional<QString>()>;

    ClientesRepository(ClientesApiService api, SecureStorageService storage, std::shared_ptr<AppDatabase> db,
                       NegocioActual negocioActual, const Clock& clock = SystemClock::instance());

    // The customer body ("nombre", "dni_cuit", "condicion_iva", "direccion", "telefono", "email", "zona",
    // "porcentaje_descuento", "limite_cuenta_corriente", "activo"; any may be left out) is sent as given, with the
    // "id" of the person's `accion` added (kept for a retry of the same body, see core/network/id_de_accion.h).
    // Without an answer the customer is kept offline: its local_clientes row and its queued "crear_cliente" in one
    // transaction, and the record returned at once. A body of the wrong types fails before anything is written.
    QCoro::Task<ClienteModel> crear(IdDeAccion accion, Json body);
    // Sends this device's id and the "id" of the person's `accion`: a retry of the same payment to the same
    // customer after a failure keeps it (so a backend that got the first does not take it twice), another payment
    // gets a new one. The result is the account's new balance in cents. Failing to read the device id reaches the
    // caller before anything is sent.
    QCoro::Task<qint64> registrarPago(IdDeAccion accion, QString clienteId, QString formaPago, qint64 monto,
                                      std::optional<QString> nota);

private:
    QCoro::Task<ClienteModel> crearOffline(QString id, Json body);
    std::optional<QString> negocioActual() const;

    SecureStorageService m_storage;
    std::shared_ptr<AppDatabase> m_db;
    NegocioActual m_negocioActual;
    const Clock* m_clock;
};
