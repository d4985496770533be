#include "services/auth_api_service.h"

#include <utility>

namespace {
const char* const kDeviceName = "app-negocio";
const char* const kProducto = "veterinaria";
}  // namespace

AuthApiService::AuthApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Each call keeps its own reference to the client: the task may outlive this service.

QCoro::Task<ApiResponse> AuthApiService::login(QString email, QString password, std::optional<QString> tenantId) const {
    auto client = m_client;
    Json body = Json::object();
    body["email"] = email;
    body["password"] = password;
    body["device_name"] = kDeviceName;
    body["producto"] = kProducto;
    if (tenantId) body["tenant_id"] = *tenantId;
    co_return co_await client->post(QStringLiteral("/login"), std::move(body));
}

QCoro::Task<ApiResponse> AuthApiService::selectTenantForGoogle(QString ticket, QString tenantId) const {
    auto client = m_client;
    Json body = Json::object();
    body["ticket"] = ticket;
    body["tenant_id"] = tenantId;
    body["device_name"] = kDeviceName;
    co_return co_await client->post(QStringLiteral("/auth/google/select-tenant"), std::move(body));
}

QCoro::Task<ApiResponse> AuthApiService::registrar(TenantRegistrationData datos) const {
    auto client = m_client;
    co_return co_await client->post(QStringLiteral("/register"), datos.toJson());
}

QCoro::Task<ApiResponse> AuthApiService::me() const {
    auto client = m_client;
    co_return co_await client->get(QStringLiteral("/me"));
}

QCoro::Task<ApiResponse> AuthApiService::actualizarPerfil(QString name) const {
    auto client = m_client;
    Json body = Json::object();
    body["name"] = name;
    co_return co_await client->put(QStringLiteral("/me"), std::move(body));
}

QCoro::Task<ApiResponse> AuthApiService::aceptarContrato(QString version) const {
    auto client = m_client;
    Json body = Json::object();
    body["version"] = version;
    co_return co_await client->post(QStringLiteral("/contrato/aceptar"), std::move(body));
}

QCoro::Task<ApiResponse> AuthApiService::logout() const {
    auto client = m_client;
    co_return co_await client->post(QStringLiteral("/logout"));
}

QCoro::Task<ApiResponse> AuthApiService::forgotPassword(QString email) const {
    auto client = m_client;
    Json body = Json::object();
    body["email"] = email;
    co_return co_await client->post(QStringLiteral("/forgot-password"), std::move(body));
}
