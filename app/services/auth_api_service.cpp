/*
 * Covers signing in, registering, the user's own data and signing out. Sign-in answers pass
 * through ingresoDe, which yields either a list of tenants to choose from or an open session;
 * registration goes straight to the session. The user inside a session is read at once, but a
 * failure in it is held back until tomar is called, so that the token can be stored first.
 */
#include "services/auth_api_service.h"

#include "core/json/lectura.h"
#include "core/network/rest.h"

#include <utility>

namespace {

const char* const kDeviceName = "app-negocio";
const char* const kProducto = "veterinaria";

// The token is read before the user: a bad token fails the whole answer, a bad user only once it is stored.
SesionAbierta sesionDe(const Json& answer) {
    QString token = leer::texto(answer, "token");
    return SesionAbierta{std::move(token), UsuarioDeLaSesion::de(answer)};
}

RespuestaDeIngreso ingresoDe(const Json& answer) {
    // Only the JSON value true asks for a choice ("1" and 1 do not).
    const auto pide = answer.is_object() ? answer.find("requires_tenant_selection") : answer.end();
    if (pide != answer.end() && pide->is_boolean() && pide->get<bool>()) {
        return NeedsTenantSelection{leer::lista(answer, "tenants", TenantOption::fromJson)};
    }
    return sesionDe(answer);
}

}  // namespace

UsuarioDeLaSesion UsuarioDeLaSesion::de(const Json& answer) {
    UsuarioDeLaSesion usuario;
    try {
        usuario.m_valor = leer::objeto(answer, "user", UserModel::fromJson);
    } catch (const std::exception&) {
        // The failure is stored in place of the user, so building the session still succeeds and
        // the token beside it is not lost.
        usuario.m_valor = std::current_exception();
    }
    return usuario;
}

UserModel UsuarioDeLaSesion::tomar() const {
    // Throws the stored failure with its original type. Nothing is consumed, so a second call
    // gives the same result.
    if (const auto* fallo = std::get_if<std::exception_ptr>(&m_valor)) std::rethrow_exception(*fallo);
    return std::get<UserModel>(m_valor);
}

AuthApiService::AuthApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<RespuestaDeIngreso> AuthApiService::login(QString email, QString password,
                                                      std::optional<QString> tenantId) const {
    Json body{{"email", email}, {"password", password}, {"device_name", kDeviceName}, {"producto", kProducto}};
    // The key is left out when no tenant is given. After an answer of NeedsTenantSelection, the
    // same login can be sent again with the chosen id.
    if (tenantId) body["tenant_id"] = *tenantId;
    return rest::leido(m_client->post(QStringLiteral("/login"), std::move(body)), &ingresoDe);
}

QCoro::Task<RespuestaDeIngreso> AuthApiService::selectTenantForGoogle(QString ticket, QString tenantId) const {
    // Shares ingresoDe with login, so callers handle one kind of answer for both ways in.
    return rest::leido(m_client->post(QStringLiteral("/auth/google/select-tenant"),
                                      Json{{"ticket", ticket}, {"tenant_id", tenantId}, {"device_name", kDeviceName}}),
                       &ingresoDe);
}

QCoro::Task<SesionAbierta> AuthApiService::registrar(TenantRegistrationData datos) const {
    return rest::leido(m_client->post(QStringLiteral("/register"), datos.toJson()), &sesionDe);
}

QCoro::Task<UserModel> AuthApiService::obtenerUsuarioActual() const {
    return rest::leido(m_client->get(QStringLiteral("/me")), &UserModel::fromJson);
}

QCoro::Task<UserModel> AuthApiService::actualizarPerfil(QString name) const {
    return rest::leido(m_client->put(QStringLiteral("/me"), Json{{"name", name}}), &UserModel::fromJson);
}

QCoro::Task<UserModel> AuthApiService::aceptarContrato(QString version) const {
    return rest::leido(m_client->post(QStringLiteral("/contrato/aceptar"), Json{{"version", version}}),
                       &UserModel::fromJson);
}

// Only tells the backend; nothing here clears a token held on this side.
QCoro::Task<void> AuthApiService::logout() const { return rest::sinCuerpo(m_client->post(QStringLiteral("/logout"))); }

QCoro::Task<void> AuthApiService::forgotPassword(QString email) const {
    return rest::sinCuerpo(m_client->post(QStringLiteral("/forgot-password"), Json{{"email", email}}));
}
