#pragma once
// The one holder of the session: loading, data with the signed-in user or none, or error. The pages that act on
// the session (sign-in, business choice, registration, splash) watch it; every other reader takes the user from
// usuarioActualProvider (sesion/usuario_actual.h). It restores the session at start, signs in (password, business
// choice, Google token), registers a business, refreshes the user, records the contract's acceptance and signs out.
//
// Sign-in, business choice, Google token and registration never throw: their failures become the error
// state. refrescarUsuario swallows every failure. actualizarPerfil and aceptarContrato throw to the
// caller and keep the state. Operations are not queued: the last to finish sets the state.
#include "core/state/state.h"
#include "models/login_result.h"
#include "models/tenant_option.h"
#include "models/tenant_registration_data.h"
#include "models/user_model.h"
#include "sesion/pending_tenant_selection.h"
#include "sesion/usuario_actual.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The session's value: loading, the signed-in user or none, or the error of the last sign-in.
using Sesion = AsyncValue<std::optional<UserModel>>;

class AuthRepository;

class AuthController : public AsyncNotifier<std::optional<UserModel>> {
public:
    // The restore of the stored session (AuthRepository::tryAutoLogin).
    QCoro::Task<std::optional<UserModel>> build(Ref& ref) override;

    // Loading, then the user; or no user and a pending choice holding this e-mail and password; or error.
    QCoro::Task<void> login(QString email, QString password);
    // Only while a choice is pending (otherwise nothing at all happens): loading, then signs in to that
    // business. A second request for a choice ends signed out with the choice cleared; a failure keeps
    // the choice so it can be tried again.
    QCoro::Task<void> selectTenant(QString tenantId);
    // Opens the backend's Google sign-in page in the browser; the state is untouched.
    QCoro::Task<void> loginWithGoogleDesktop();
    // The loopback listener's business choice: becomes the pending choice; the state is untouched.
    void pendingGoogleTenantSelectionDesktop(QString ticket, QList<TenantOption> tenants);
    // Loading, then the user of the token (a pending choice cleared first), or error.
    QCoro::Task<void> completeGoogleLoginDesktop(QString token);
    // Loading, then the new owner (a pending choice cleared first), or error.
    QCoro::Task<void> registrar(TenantRegistrationData datos);
    // Reloads "/me"; the user is replaced only when one came back.
    QCoro::Task<void> refrescarUsuario();
    QCoro::Task<void> actualizarPerfil(QString name);
    QCoro::Task<void> aceptarContrato(QString version);
    // Signs out (whatever the backend says), then no user; a pending choice is left as it is.
    QCoro::Task<void> logout();

private:
    using ReglaPendiente = std::function<std::optional<PendingTenantSelection>(const QList<TenantOption>&)>;
    void handleLoginResult(const AsyncValue<LoginResult>& resultado, const ReglaPendiente& regla);
    // A sign-in that never asks for a choice (Google token, registration): loading, the call, its outcome.
    QCoro::Task<void> ingresarSinEleccion(std::function<QCoro::Task<UserModel>(AuthRepository&)> pedido);
    void applySignIn(const AsyncValue<UserModel>& resultado);
};

// The retry of the first load: one retry after `espera` (500 ms), loading meanwhile, unless the failure
// is a request error that carries an HTTP answer.
RetryPolicy reintentoDeSesion(std::chrono::milliseconds espera = std::chrono::milliseconds(500));

inline const auto authControllerProvider =
    AsyncNotifierProvider<AuthController>().retry(reintentoDeSesion()).named(QStringLiteral("authController"));
