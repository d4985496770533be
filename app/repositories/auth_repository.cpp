/*
 * Runs the sign-in calls and turns their answers into a session. Password and ticket sign-ins
 * share resultFrom, which either hands back a pending business choice or opens the session;
 * registration joins one step later, at abrirSesion, and a ready token goes straight to
 * guardarSesion, the one place where a new token is stored and installed. The restore at start
 * goes the other way, from the store to the client, and sign-out clears both.
 */
#include "repositories/auth_repository.h"

#include "core/network/api_error.h"

#include <exception>
#include <utility>

AuthRepository::AuthRepository(AuthApiService api, std::shared_ptr<ApiClient> client, SecureStorageService storage)
    : Repositorio(std::move(api)), m_client(std::move(client)), m_storage(std::move(storage)) {}

// The repository lives as long as its provider, which outlives every call made through it.

QCoro::Task<LoginResult> AuthRepository::login(QString email, QString password, std::optional<QString> tenantId) {
    RespuestaDeIngreso respuesta = co_await api().login(std::move(email), std::move(password), std::move(tenantId));
    co_return co_await resultFrom(std::move(respuesta));
}

QCoro::Task<LoginResult> AuthRepository::selectTenantForGoogle(QString ticket, QString tenantId) {
    RespuestaDeIngreso respuesta = co_await api().selectTenantForGoogle(std::move(ticket), std::move(tenantId));
    co_return co_await resultFrom(std::move(respuesta));
}

QCoro::Task<UserModel> AuthRepository::registrar(TenantRegistrationData datos) {
    SesionAbierta sesion = co_await api().registrar(std::move(datos));
    co_return co_await abrirSesion(std::move(sesion));
}

QCoro::Task<UserModel> AuthRepository::loginWithToken(QString token) {
    co_await guardarSesion(std::move(token));
    co_return co_await api().obtenerUsuarioActual();
}

QCoro::Task<std::optional<UserModel>> AuthRepository::tryAutoLogin() {
    const std::optional<QString> token = co_await m_storage.getToken();
    if (!token) co_return std::nullopt;
    // Installed before the user is asked for, since that request must go out with this token.
    // Nothing is written back: the token has just come from the store.
    m_client->setToken(*token);

    // An unreadable user is not a request error: it is thrown.
    std::optional<UserModel> usuario;
    // co_await is not allowed inside a catch handler, so the handler only notes the refusal and
    // the deletion waits until after the block.
    bool rechazado = false;  // the backend refused the token
    try {
        usuario = co_await api().obtenerUsuarioActual();
    } catch (const ApiError& e) {
        rechazado = e.hasResponse() && e.status() == 401;
    }
    if (!usuario) {
        // Only a 401 ends the stored session; any other failure keeps it for the next start.
        if (rechazado) {
            co_await m_storage.deleteToken();
            m_client->setToken(std::nullopt);
        }
        co_return std::nullopt;
    }
    co_return usuario;
}

QCoro::Task<void> AuthRepository::logout() {
    try {
        co_await api().logout();
    } catch (const std::exception&) {
        // Signing out never depends on the backend.
    }
    // Store first: if the deletion throws, the client keeps its token and the two still agree.
    co_await m_storage.deleteToken();
    m_client->setToken(std::nullopt);
}

QCoro::Task<LoginResult> AuthRepository::resultFrom(RespuestaDeIngreso respuesta) {
    if (auto* eleccion = std::get_if<NeedsTenantSelection>(&respuesta)) co_return LoginResult{std::move(*eleccion)};
    UserModel user = co_await abrirSesion(std::get<SesionAbierta>(std::move(respuesta)));
    co_return LoginResult{LoggedIn{std::move(user)}};
}

QCoro::Task<UserModel> AuthRepository::abrirSesion(SesionAbierta sesion) {
    co_await guardarSesion(std::move(sesion.token));
    co_return sesion.usuario.tomar();
}

QCoro::Task<void> AuthRepository::guardarSesion(QString token) {
    // Passed without a move, because the next line still needs the token.
    co_await m_storage.saveToken(token);
    m_client->setToken(std::move(token));
}
