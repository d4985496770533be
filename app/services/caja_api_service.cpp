#include "services/caja_api_service.h"

#include <utility>

CajaApiService::CajaApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Each coroutine keeps its own reference to the client, so the service may go before the request ends.
// Tasks are named before they are awaited: GCC 12 destroys temporaries of a co_await expression twice.

QCoro::Task<ApiResponse> CajaApiService::actual(QString deviceId) const {
    auto client = m_client;
    QueryParams query{{QStringLiteral("device_id"), deviceId}};
    auto tarea = client->get(QStringLiteral("/caja/actual"), std::move(query));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> CajaApiService::abrir(QString deviceId, qint64 montoInicial,
                                               std::optional<QString> nombreDispositivo) const {
    auto client = m_client;
    Json body = Json::object();
    body["monto_inicial"] = montoInicial;
    body["device_id"] = deviceId;
    body["nombre_dispositivo"] = nombreDispositivo ? Json(*nombreDispositivo) : Json(nullptr);
    auto tarea = client->post(QStringLiteral("/caja/abrir"), std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> CajaApiService::registrarMovimiento(QString deviceId, qint64 monto, QString nota,
                                                             QString tipo) const {
    auto client = m_client;
    Json body = Json::object();
    body["tipo"] = tipo;
    body["monto"] = monto;
    body["nota"] = nota;
    body["device_id"] = deviceId;
    auto tarea = client->post(QStringLiteral("/caja/movimiento"), std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> CajaApiService::cerrar(qint64 montoFinalDeclarado, QString deviceId) const {
    auto client = m_client;
    Json body = Json::object();
    body["monto_final_declarado"] = montoFinalDeclarado;
    body["device_id"] = deviceId;
    auto tarea = client->post(QStringLiteral("/caja/cerrar"), std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> CajaApiService::historial() const {
    auto client = m_client;
    auto tarea = client->get(QStringLiteral("/caja/historial"));
    co_return co_await std::move(tarea);
}
