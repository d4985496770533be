#pragma once
// The REST calls that open, restore, change and close a session (the shape of core/network/rest.h). Storing and
// installing a token is the repository's job: a sign-in answer is read here into what the repository needs for it.
#include "core/network/api_client.h"
#include "models/login_result.h"
#include "models/tenant_registration_data.h"
#include "models/user_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <variant>

// The user of a session's answer, or the failure of reading it, kept so that the token is stored first: an
// answer with a good token and a malformed user still leaves the session in place.
class UsuarioDeLaSesion {
public:
    // The "user" of the answer.
    static UsuarioDeLaSesion de(const Json& answer);
    // The user, or the failure of reading it thrown.
    UserModel tomar() const;

private:
    std::variant<UserModel, std::exception_ptr> m_valor;
};

// A session the backend opened: its token and its user.
struct SesionAbierta {
    QString token;
    UsuarioDeLaSesion usuario;
};

// A sign-in answer: a business to choose (only when "requires_tenant_selection" is the JSON value true; no token
// comes), or the session.
using RespuestaDeIngreso = std::variant<NeedsTenantSelection, SesionAbierta>;

class AuthApiService {
public:
    explicit AuthApiService(std::shared_ptr<ApiClient> client);

    // POST "/login": "email", "password", "device_name", "producto", then "tenant_id" only when given.
    QCoro::Task<RespuestaDeIngreso> login(QString email, QString password,
                                          std::optional<QString> tenantId = std::nullopt) const;
    // POST "/auth/google/select-tenant": "ticket", "tenant_id", "device_name".
    QCoro::Task<RespuestaDeIngreso> selectTenantForGoogle(QString ticket, QString tenantId) const;
    // POST "/register" with the registration body: the answer's "token" and "user".
    QCoro::Task<SesionAbierta> registrar(TenantRegistrationData datos) const;
    // GET "/me".
    QCoro::Task<UserModel> obtenerUsuarioActual() const;
    // PUT "/me": "name"; the user as it now stands.
    QCoro::Task<UserModel> actualizarPerfil(QString name) const;
    // POST "/contrato/aceptar": "version"; the user as it now stands.
    QCoro::Task<UserModel> aceptarContrato(QString version) const;
    // POST "/logout"; the answer is not read.
    QCoro::Task<void> logout() const;
    // POST "/forgot-password": "email"; the answer is not read.
    QCoro::Task<void> forgotPassword(QString email) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
