#pragma once
// The session against the backend: sign-in, business choice, registration, restore, profile, contract
// and sign-out. The session is the pair (token in the secure store, token installed in the shared
// client); the token is always written before it is installed. The user itself is held by the caller.
// `obtenerUsuarioActual`, `actualizarPerfil`, `aceptarContrato` and `forgotPassword` are AuthApiService's (the
// shape of repositories/repositorio.h).
#include "core/network/api_client.h"
#include "models/login_result.h"
#include "models/tenant_registration_data.h"
#include "models/user_model.h"
#include "repositories/repositorio.h"
#include "services/auth_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class AuthRepository : public Repositorio<AuthApiService> {
public:
    AuthRepository(AuthApiService api, std::shared_ptr<ApiClient> client, SecureStorageService storage);

    // Request errors (ApiError) and answers of the wrong shape (FormatoInvalido) reach the caller unless
    // stated otherwise.

    // With a business choice pending nothing is stored; otherwise the token is stored and installed before
    // the user is read (a bad user leaves it so).
    QCoro::Task<LoginResult> login(QString email, QString password, std::optional<QString> tenantId = std::nullopt);
    QCoro::Task<LoginResult> selectTenantForGoogle(QString ticket, QString tenantId);
    // Stores and installs the answer's token, then reads its user.
    QCoro::Task<UserModel> registrar(TenantRegistrationData datos);
    // Stores and installs the token, then GET "/me"; a failure of "/me" leaves the token in place.
    QCoro::Task<UserModel> loginWithToken(QString token);
    // The restore at start: none without a stored token (no request), and none on any request error
    // (a 401 also deletes the stored token and removes it from the client). Store failures and an
    // unreadable user are thrown.
    QCoro::Task<std::optional<UserModel>> tryAutoLogin();
    // POST "/logout" (its failures are ignored), then the token is deleted and removed from the client.
    // Only a failure of the secure store reaches the caller.
    QCoro::Task<void> logout();

private:
    QCoro::Task<LoginResult> resultFrom(RespuestaDeIngreso respuesta);
    // Stores and installs the session's token, then gives its user.
    QCoro::Task<UserModel> abrirSesion(SesionAbierta sesion);
    // Writes the token to the store, then installs it; a failed write leaves the client untouched.
    QCoro::Task<void> guardarSesion(QString token);

    std::shared_ptr<ApiClient> m_client;
    SecureStorageService m_storage;
};
