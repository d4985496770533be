#pragma once
// The REST calls of this device's cash register. Each method issues one request and gives the raw answer.
#include "core/network/api_client.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class CajaApiService {
public:
    explicit CajaApiService(std::shared_ptr<ApiClient> client);

    // GET "/caja/actual" with the query "device_id".
    QCoro::Task<ApiResponse> actual(QString deviceId) const;
    // POST "/caja/abrir": "monto_inicial", "device_id", "nombre_dispositivo" (null when there is no name).
    QCoro::Task<ApiResponse> abrir(QString deviceId, qint64 montoInicial, std::optional<QString> nombreDispositivo) const;
    // POST "/caja/movimiento": "tipo", "monto", "nota", "device_id".
    QCoro::Task<ApiResponse> registrarMovimiento(QString deviceId, qint64 monto, QString nota, QString tipo) const;
    // POST "/caja/cerrar": "monto_final_declarado", "device_id".
    QCoro::Task<ApiResponse> cerrar(qint64 montoFinalDeclarado, QString deviceId) const;
    // GET "/caja/historial", the backend's first page.
    QCoro::Task<ApiResponse> historial() const;

private:
    std::shared_ptr<ApiClient> m_client;
};
