#include "services/articulos_api_service.h"

#include "core/network/api_endpoints.h"

#include <utility>

ArticulosApiService::ArticulosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Each coroutine keeps its own reference to the client (the service may be gone before the answer) and names
// the request's task before awaiting it (GCC 12 destroys temporaries of a co_await expression twice).

QCoro::Task<ApiResponse> ArticulosApiService::listar(std::optional<QString> search) const {
    auto client = m_client;
    QueryParams query;
    if (search && !search->isEmpty()) query.append({QStringLiteral("search"), *search});
    auto tarea = client->get(QStringLiteral("/articulos"), std::move(query));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::ver(QString id) const {
    auto client = m_client;
    auto tarea = client->get(ApiEndpoints::articulo(id));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::crear(Json body) const {
    auto client = m_client;
    auto tarea = client->post(QStringLiteral("/articulos"), std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::actualizar(QString id, Json body) const {
    auto client = m_client;
    auto tarea = client->put(ApiEndpoints::articulo(id), std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::buscarPorCodigo(QString codigo) const {
    auto client = m_client;
    auto tarea = client->get(ApiEndpoints::articuloBuscarCodigo(codigo));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::ajustarStock(QString id, qint64 cantidad, QString nota) const {
    auto client = m_client;
    Json body = Json::object();
    body["cantidad"] = cantidad;
    body["nota"] = nota;
    auto tarea = client->post(ApiEndpoints::articuloAjustarStock(id), std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::movimientos(QString id) const {
    auto client = m_client;
    auto tarea = client->get(ApiEndpoints::articuloMovimientos(id));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::exportar() const {
    auto client = m_client;
    auto tarea = client->get(QStringLiteral("/articulos/exportar"), {}, ResponseFormat::Bytes);
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::importar(QByteArray bytes, QString fileName) const {
    auto client = m_client;
    MultipartForm form;
    // No content type of our own: the client sends its generic one.
    form.addFile(QStringLiteral("archivo"), std::move(fileName), QByteArray(), std::move(bytes));
    auto tarea = client->post(QStringLiteral("/articulos/importar"), std::move(form));
    co_return co_await std::move(tarea);
}

QCoro::Task<ApiResponse> ArticulosApiService::actualizarPreciosMasivo(Json body) const {
    auto client = m_client;
    auto tarea = client->post(QStringLiteral("/articulos/actualizar-precios-masivo"), std::move(body));
    co_return co_await std::move(tarea);
}
