#include "services/articulos_api_service.h"

#include "core/network/api_endpoints.h"

#include <utility>

ArticulosApiService::ArticulosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<ApiResponse> ArticulosApiService::listar(std::optional<QString> search) const {
    QueryParams query;
    if (search && !search->isEmpty()) query.append({QStringLiteral("search"), *search});
    return m_client->get(QStringLiteral("/articulos"), std::move(query));
}

QCoro::Task<ApiResponse> ArticulosApiService::ver(QString id) const {
    return m_client->get(ApiEndpoints::articulo(id));
}

QCoro::Task<ApiResponse> ArticulosApiService::crear(Json body) const {
    return m_client->post(QStringLiteral("/articulos"), std::move(body));
}

QCoro::Task<ApiResponse> ArticulosApiService::actualizar(QString id, Json body) const {
    return m_client->put(ApiEndpoints::articulo(id), std::move(body));
}

QCoro::Task<ApiResponse> ArticulosApiService::buscarPorCodigo(QString codigo) const {
    return m_client->get(ApiEndpoints::articuloBuscarCodigo(codigo));
}

QCoro::Task<ApiResponse> ArticulosApiService::ajustarStock(QString id, qint64 cantidad, QString nota) const {
    Json body = Json::object();
    body["cantidad"] = cantidad;
    body["nota"] = nota;
    return m_client->post(ApiEndpoints::articuloAjustarStock(id), std::move(body));
}

QCoro::Task<ApiResponse> ArticulosApiService::movimientos(QString id) const {
    return m_client->get(ApiEndpoints::articuloMovimientos(id));
}

QCoro::Task<ApiResponse> ArticulosApiService::exportar() const {
    return m_client->get(QStringLiteral("/articulos/exportar"), {}, ResponseFormat::Bytes);
}

QCoro::Task<ApiResponse> ArticulosApiService::importar(QByteArray bytes, QString fileName) const {
    MultipartForm form;
    // No content type of our own: the client sends its generic one.
    form.addFile(QStringLiteral("archivo"), std::move(fileName), QByteArray(), std::move(bytes));
    return m_client->post(QStringLiteral("/articulos/importar"), std::move(form));
}

QCoro::Task<ApiResponse> ArticulosApiService::actualizarPreciosMasivo(Json body) const {
    return m_client->post(QStringLiteral("/articulos/actualizar-precios-masivo"), std::move(body));
}
