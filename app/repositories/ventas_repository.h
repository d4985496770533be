#pragma once
// The sales: registering one (with the offline twin that lets the counter go on selling without the backend),
// the list, one sale, voiding and the statistics.
//
// Only registering has a fallback, and only a request without any answer triggers it. An answer with an
// error status, and an answer that cannot be read, reach the caller and nothing is stored locally, so a new
// attempt with the same sale id is the recovery. The other calls, `listar` (the first page, of one status,
// "completada" or "anulada", or of all), `ver`, `anular`, `estadisticas`, `estadisticasMensuales` and
// `productosMasVendidos` (`periodo` "dia", "mes" or "anio"), are VentasApiService's (the shape of
// repositories/repositorio.h).
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/offline/app_database.h"
#include "core/platform/clock.h"
#include "models/cart_item.h"
#include "models/estadistica_mensual_model.h"
#include "models/producto_mas_vendido_model.h"
#include "models/venta_estadisticas_model.h"
#include "models/venta_model.h"
#include "services/secure_storage_service.h"
#include "repositories/repositorio.h"
#include "services/ventas_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the point of sale registers; written with designated initializers, as named arguments.
struct NuevaVenta {
    std::optional<QString> clienteId;  // none: the final consumer
    bool facturar = false;             // ask the backend for an electronic invoice
    QString formaPago;                 // a payment-method code
    std::optional<QString> ventaId;    // made once per sale and sent again on a retry
    QList<CartItem> items;             // in cart order
    std::optional<QString> mpOrderId;  // the Point order already charged for this sale
};

class VentasRepository : public Repositorio<VentasApiService> {
public:
    // The business the session is signed in to (none when signed out): the local copy serves one at a time.
    using NegocioActual = std::function<std::optional<QString>()>;

    VentasRepository(VentasApiService api, SecureStorageService storage, std::shared_ptr<AppDatabase> db,
                     NegocioActual negocioActual, const Clock& clock = SystemClock::instance());

    // POST "/ventas" with "id" (when given), "tipo_comprobante" ("F" when invoicing, else "X"), "forma_pago",
    // "device_id", "cliente_id" and "mp_order_id" (when given) and "items" (article id and quantity): no
    // amounts, the backend prices the sale. Without an answer the sale is kept offline: its row, its lines and
    // its queued operation in one transaction, returned with `pendienteSync`. Failing to read the device id
    // reaches the caller before anything is sent.
    QCoro::Task<VentaModel> crear(NuevaVenta venta);

private:
    // The local twin of the POST: the amounts computed here with the local customer's discount, the row marked
    // pending, and the payload `body` plus "id" and "ocurrida_en" queued for the replay.
    QCoro::Task<VentaModel> crearOffline(NuevaVenta venta, QString deviceId, Json body);
    // The whole percent of discount of the customer in local_clientes; 0 without a customer or a local row.
    QCoro::Task<qint64> porcentajeDescuentoLocal(std::optional<QString> clienteId);
    std::optional<QString> negocioActual() const;

    SecureStorageService m_storage;
    std::shared_ptr<AppDatabase> m_db;
    NegocioActual m_negocioActual;
    const Clock* m_clock;
};
