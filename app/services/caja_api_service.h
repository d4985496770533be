#pragma once
// The REST calls of this device's cash register (the shape of core/network/rest.h).
#include "core/formato/paginated_response.h"
#include "core/network/api_client.h"
#include "core/network/rest.h"
#include "models/caja_model.h"
#include "models/caja_movimiento_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class CajaApiService {
public:
    explicit CajaApiService(std::shared_ptr<ApiClient> client);

    // GET "/caja/actual" with the query "device_id": the open register. A record that cannot be read is shown to
    // `siIlegible` with the answer's raw bytes before it is thrown (the repository writes it down whole).
    QCoro::Task<CajaModel> actual(QString deviceId, rest::SiIlegible siIlegible = {}) const;
    // Each write carries the "id" of the person's action (see core/network/id_de_accion.h), the one its offline
    // twin queues, so that a write whose answer was lost is not applied twice.
    // POST "/caja/abrir": "id", "monto_inicial", "device_id", "nombre_dispositivo" (null when there is no name).
    QCoro::Task<CajaModel> abrir(QString id, QString deviceId, qint64 montoInicial,
                                 std::optional<QString> nombreDispositivo) const;
    // POST "/caja/movimiento": "id", "tipo", "monto", "nota", "device_id".
    QCoro::Task<CajaMovimientoModel> registrarMovimiento(QString id, QString deviceId, qint64 monto, QString nota,
                                                         QString tipo) const;
    // POST "/caja/cerrar": "id", "monto_final_declarado", "device_id".
    QCoro::Task<CajaModel> cerrar(QString id, qint64 montoFinalDeclarado, QString deviceId) const;
    // GET "/caja/historial", the backend's first page.
    QCoro::Task<PaginatedResponse<CajaModel>> historial() const;

private:
    std::shared_ptr<ApiClient> m_client;
};
