#include "services/tenant_api_service.h"

#include <utility>

namespace {
template <typename T>
Json oNulo(const std::optional<T>& valor) {
    return valor ? Json(*valor) : Json(nullptr);
}
}  // namespace

TenantApiService::TenantApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<ApiResponse> TenantApiService::actualizarNombre(QString nombreComercio) const {
    auto client = m_client;
    Json body = Json::object();
    body["nombre_comercio"] = nombreComercio;
    co_return co_await client->put(QStringLiteral("/tenant"), std::move(body));
}

QCoro::Task<ApiResponse> TenantApiService::actualizarImpresoraFiscal(QString nombreComercio,
                                                                     std::optional<QString> marca,
                                                                     std::optional<QString> puerto,
                                                                     std::optional<qint64> baudRate) const {
    auto client = m_client;
    Json body = Json::object();
    body["nombre_comercio"] = nombreComercio;
    body["impresora_fiscal_marca"] = oNulo(marca);
    body["impresora_fiscal_puerto"] = oNulo(puerto);
    body["impresora_fiscal_baud_rate"] = oNulo(baudRate);
    co_return co_await client->put(QStringLiteral("/tenant"), std::move(body));
}

QCoro::Task<ApiResponse> TenantApiService::actualizarLogo(QByteArray bytes, QString fileName) const {
    auto client = m_client;
    MultipartForm form;
    // No content type of our own: the client sends its generic one.
    form.addFile(QStringLiteral("logo"), std::move(fileName), QByteArray(), std::move(bytes));
    co_return co_await client->post(QStringLiteral("/tenant/logo"), std::move(form));
}
