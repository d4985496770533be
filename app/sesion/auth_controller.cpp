/*
 * Runs the session's state through sign-in, business choice, registration, refresh and sign-out.
 * Password sign-in and business choice end in handleLoginResult, Google token and registration in
 * applySignIn; both paths set loading first and use AsyncValue::guard to turn a thrown failure
 * into a value. The pending choice lives in a separate provider, which these two functions keep in
 * step with the session.
 */
#include "sesion/auth_controller.h"

#include "core/network/api_error.h"
#include "sesion/auth_providers.h"
#include "sesion/google_auth_providers.h"

#include <exception>
#include <utility>
#include <variant>

// Every method holds keepAlive() and its own reference to the repository across co_await, and checks
// mounted() before touching state afterwards.

QCoro::Task<std::optional<UserModel>> AuthController::build(Ref& ref) {
    auto repo = ref.readShared(authRepositoryProvider);
    co_return co_await repo->tryAutoLogin();
}

QCoro::Task<void> AuthController::login(QString email, QString password) {
    auto self = keepAlive();
    auto repo = ref().readShared(authRepositoryProvider);
    setLoading();
    // Copies go to the repository because the rule below still needs both texts after the wait.
    auto tarea = repo->login(email, password);
    const auto resultado = co_await AsyncValue<LoginResult>::guard(std::move(tarea));
    if (!mounted()) co_return;
    // Capturing by reference is fine here: the rule runs inside this call, while the coroutine
    // still holds its parameters.
    handleLoginResult(resultado, [&email, &password](const QList<TenantOption>& tenants) {
        return std::optional<PendingTenantSelection>(PendingPasswordSelection(email, password, tenants));
    });
}

QCoro::Task<void> AuthController::selectTenant(QString tenantId) {
    auto self = keepAlive();
    // A copy, not a reference: the provider may change during the wait, and the task is built from
    // what was pending at the start.
    const std::optional<PendingTenantSelection> pendiente = ref().read(pendingTenantSelectionProvider);
    if (!pendiente) co_return;
    auto repo = ref().readShared(authRepositoryProvider);
    setLoading();
    auto tarea = std::visit(
        [&](const auto& p) -> QCoro::Task<LoginResult> {
            // A Google choice is redeemed with its ticket. Any other kind repeats the password
            // sign-in, this time naming the business, which is why the pending choice has to hold
            // the password.
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, PendingGoogleDesktopSelection>)
                return repo->selectTenantForGoogle(p.ticket, tenantId);
            else
                return repo->login(p.email, p.password, tenantId);
        },
        *pendiente);
    const auto resultado = co_await AsyncValue<LoginResult>::guard(std::move(tarea));
    if (!mounted()) co_return;
    // The rule gives none, so a backend that asks for a choice again cannot loop: the session ends
    // without a user and the old choice is emptied.
    handleLoginResult(resultado, [](const QList<TenantOption>&) { return std::optional<PendingTenantSelection>(); });
}

QCoro::Task<void> AuthController::loginWithGoogleDesktop() {
    auto self = keepAlive();
    auto google = ref().readShared(googleAuthServiceProvider);
    co_await google->signInDesktop();
}

void AuthController::pendingGoogleTenantSelectionDesktop(QString ticket, QList<TenantOption> tenants) {
    ref()
        .read(pendingTenantSelectionProvider.notifier())
        .set(PendingGoogleDesktopSelection{std::move(ticket), std::move(tenants)});
}

QCoro::Task<void> AuthController::completeGoogleLoginDesktop(QString token) {
    return ingresarSinEleccion(
        [token = std::move(token)](AuthRepository& repo) mutable { return repo.loginWithToken(std::move(token)); });
}

QCoro::Task<void> AuthController::registrar(TenantRegistrationData datos) {
    return ingresarSinEleccion(
        [datos = std::move(datos)](AuthRepository& repo) mutable { return repo.registrar(std::move(datos)); });
}

// The request is taken by value so that it lives in the coroutine across the wait. Call it once
// only: both callers pass a lambda that moves its captured data out, and a second call would send
// emptied values.
QCoro::Task<void> AuthController::ingresarSinEleccion(std::function<QCoro::Task<UserModel>(AuthRepository&)> pedido) {
    auto self = keepAlive();
    auto repo = ref().readShared(authRepositoryProvider);
    setLoading();
    auto tarea = pedido(*repo);
    auto resultado = co_await AsyncValue<UserModel>::guard(std::move(tarea));
    if (!mounted()) co_return;
    applySignIn(resultado);
}

QCoro::Task<void> AuthController::refrescarUsuario() {
    auto self = keepAlive();
    auto repo = ref().readShared(authRepositoryProvider);
    auto tarea = repo->obtenerUsuarioActual();
    auto resultado = co_await AsyncValue<UserModel>::guard(std::move(tarea));
    // A refresh without network (or any other failure) changes nothing and reports nothing.
    if (!mounted() || !resultado.hasValue()) co_return;
    // Loading is never set on this path, so screens that watch the session keep showing the
    // current user meanwhile.
    setData(resultado.value());
}

QCoro::Task<void> AuthController::actualizarPerfil(QString name) {
    auto self = keepAlive();
    auto repo = ref().readShared(authRepositoryProvider);
    // Left unguarded on purpose of the contract: a failure leaves through co_await before setData,
    // so the caller gets it and the session stays as it was.
    UserModel user = co_await repo->actualizarPerfil(std::move(name));
    if (mounted()) setData(std::move(user));
}

QCoro::Task<void> AuthController::aceptarContrato(QString version) {
    auto self = keepAlive();
    auto repo = ref().readShared(authRepositoryProvider);
    UserModel user = co_await repo->aceptarContrato(std::move(version));
    if (mounted()) setData(std::move(user));
}

QCoro::Task<void> AuthController::logout() {
    auto self = keepAlive();
    auto repo = ref().readShared(authRepositoryProvider);
    co_await repo->logout();
    if (mounted()) setData(std::nullopt);
}

void AuthController::handleLoginResult(const AsyncValue<LoginResult>& resultado, const ReglaPendiente& regla) {
    if (resultado.hasError()) {
        // The pending choice stays, so a failed choice can be tried again.
        setError(resultado.error());
        return;
    }
    auto& pendiente = ref().read(pendingTenantSelectionProvider.notifier());
    // The order is part of the contract with the screens: a signed-in user never appears while a choice
    // is still pending, and a new choice appears only once the session is signed out.
    if (const auto* logged = std::get_if<LoggedIn>(&resultado.value())) {
        pendiente.clear();
        setData(logged->user);
    } else {
        // Relies on LoginResult having just these two outcomes; with a third one this std::get
        // would throw.
        const auto& necesita = std::get<NeedsTenantSelection>(resultado.value());
        setData(std::nullopt);
        pendiente.set(regla(necesita.tenants));
    }
}

void AuthController::applySignIn(const AsyncValue<UserModel>& resultado) {
    // Signed in: a choice left open by an earlier sign-in (and the password it holds) goes first, so
    // the next choice is seen as new. A failure leaves it, like a failed business choice.
    if (!resultado.hasError() && resultado.hasValue()) {
        auto& pendiente = ref().read(pendingTenantSelectionProvider.notifier());
        if (pendiente.state()) pendiente.clear();
    }
    // Only the type changes, from a user to an optional one; an error passes through whenData and
    // becomes the state.
    setState(resultado.whenData([](const UserModel& u) { return std::optional<UserModel>(u); }));
}

RetryPolicy reintentoDeSesion(std::chrono::milliseconds espera) {
    return RetryPolicy::custom(
        [espera](int retriesDone, const std::exception_ptr& error) -> std::optional<std::chrono::milliseconds> {
            // Allows a single retry: after the first failure retriesDone is 0 and the wait is
            // returned, after the second it is 1 and the error stands.
            if (retriesDone > 0) return std::nullopt;
            try {
                // Rethrowing is the way to learn the type of a stored exception. An ApiError with
                // an answer stops at once, since the backend did reply; one without an answer, or
                // another exception, falls through to the retry.
                if (error) std::rethrow_exception(error);
            } catch (const ApiError& e) {
                if (e.hasResponse()) return std::nullopt;
            } catch (...) {
            }
            return espera;
        },
        WhileRetrying::stayLoading);
}
