#include "repositories/auth_repository.h"

#include "core/json/lectura.h"

#include <exception>
#include <utility>

AuthRepository::AuthRepository(AuthApiService api, std::shared_ptr<ApiClient> client, SecureStorageService storage)
    : m_api(std::move(api)), m_client(std::move(client)), m_storage(std::move(storage)) {}

// The repository lives as long as its provider, which outlives every call made through it.

QCoro::Task<LoginResult> AuthRepository::login(QString email, QString password, std::optional<QString> tenantId) {
    const auto respuesta = co_await m_api.login(std::move(email), std::move(password), std::move(tenantId));
    co_return co_await resultFrom(respuesta.json());
}

QCoro::Task<LoginResult> AuthRepository::selectTenantForGoogle(QString ticket, QString tenantId) {
    const auto respuesta = co_await m_api.selectTenantForGoogle(std::move(ticket), std::move(tenantId));
    co_return co_await resultFrom(respuesta.json());
}

QCoro::Task<UserModel> AuthRepository::registrar(TenantRegistrationData datos) {
    const auto respuesta = co_await m_api.registrar(std::move(datos));
    const Json& cuerpo = respuesta.json();
    co_await guardarSesion(leer::texto(cuerpo, "token"));
    co_return leer::objeto(cuerpo, "user", UserModel::fromJson);
}

QCoro::Task<UserModel> AuthRepository::loginWithToken(QString token) {
    co_await guardarSesion(std::move(token));
    const auto respuesta = co_await m_api.me();
    co_return UserModel::fromJson(respuesta.json());
}

QCoro::Task<UserModel> AuthRepository::obtenerUsuarioActual() {
    const auto respuesta = co_await m_api.me();
    co_return UserModel::fromJson(respuesta.json());
}

QCoro::Task<std::optional<UserModel>> AuthRepository::tryAutoLogin() {
    const std::optional<QString> token = co_await m_storage.getToken();
    if (!token) co_return std::nullopt;
    m_client->setToken(*token);

    std::optional<ApiResponse> respuesta;
    bool rechazado = false;  // the backend refused the token
    try {
        respuesta = co_await m_api.me();
    } catch (const ApiError& e) {
        rechazado = e.hasResponse() && e.status() == 401;
    }
    if (!respuesta) {
        // Only a 401 ends the stored session; any other failure keeps it for the next start.
        if (rechazado) {
            co_await m_storage.deleteToken();
            m_client->setToken(std::nullopt);
        }
        co_return std::nullopt;
    }
    co_return UserModel::fromJson(respuesta->json());
}

QCoro::Task<UserModel> AuthRepository::actualizarPerfil(QString name) {
    const auto respuesta = co_await m_api.actualizarPerfil(std::move(name));
    co_return UserModel::fromJson(respuesta.json());
}

QCoro::Task<UserModel> AuthRepository::aceptarContrato(QString version) {
    const auto respuesta = co_await m_api.aceptarContrato(std::move(version));
    co_return UserModel::fromJson(respuesta.json());
}

QCoro::Task<void> AuthRepository::logout() {
    try {
        co_await m_api.logout();
    } catch (const std::exception&) {
        // Signing out never depends on the backend.
    }
    co_await m_storage.deleteToken();
    m_client->setToken(std::nullopt);
}

QCoro::Task<void> AuthRepository::forgotPassword(QString email) {
    co_await m_api.forgotPassword(std::move(email));
}

QCoro::Task<LoginResult> AuthRepository::resultFrom(Json answer) {
    // Only the JSON value true asks for a choice ("1" and 1 do not).
    const auto pide = answer.is_object() ? answer.find("requires_tenant_selection") : answer.end();
    if (pide != answer.end() && pide->is_boolean() && pide->get<bool>()) {
        co_return NeedsTenantSelection{leer::lista(answer, "tenants", TenantOption::fromJson)};
    }
    co_await guardarSesion(leer::texto(answer, "token"));
    co_return LoggedIn{leer::objeto(answer, "user", UserModel::fromJson)};
}

QCoro::Task<void> AuthRepository::guardarSesion(QString token) {
    co_await m_storage.saveToken(token);
    m_client->setToken(std::move(token));
}
