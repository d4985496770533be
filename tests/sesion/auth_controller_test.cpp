// The session holder over the real repository, the fake backend and a sandboxed secure store: what the
// session and the pending business choice go through, in which order, and the retry of the first load.
#include "core/platform/fakes/fake_url_launcher.h"
#include "providers/base/api_client_provider.h"
#include "services/deep_link_service.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"
#include "sesion/google_auth_providers.h"
#include "sesion/pending_tenant_selection.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"
#include "support/sesion_de_prueba.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using testing_support::SecureStoreSandbox;
using testing_support::StoreControlado;
using namespace std::chrono_literals;

namespace {

// User body as the fake backend sends it. Id, name and role are fixed; the email and the business
// id vary, so a test can tell from the log or from negocioActualId which answer produced the
// session.
Json usuario(const char* email = "ana@ejemplo.com", const char* negocio = "t-1") {
    Json u = Json::parse(R"({"id": "u-1", "name": "Ana", "roles": [{"slug": "cajero", "name": "Empleado"}]})");
    u["email"] = email;
    u["tenant"] = Json{{"id", negocio}, {"nombre_comercio", "Veterinaria Sur"}};
    return u;
}

// Body of a successful sign-in: token plus user. The same shape answers /login, /register and
// /auth/google/select-tenant, while /me answers with the bare user.
Json sesion(const char* token, Json user = usuario()) {
    Json s = Json::object();
    s["token"] = token;
    s["user"] = std::move(user);
    return s;
}

// Answer of /login when a business must be chosen first: it carries no token and no user, only the
// options.
const char* const kEleccion = R"({"requires_tenant_selection": true, "tenants": [
    {"id": "t-2", "nombre_comercio": "Sucursal Norte"}, {"id": "t-1", "nombre_comercio": "Casa Central"}]})";
// The same businesses as in kEleccion, in the same order. QList equality depends on order, so the
// two must be changed together.
const QList<TenantOption> kNegocios{{"t-2", "Sucursal Norte"}, {"t-1", "Casa Central"}};

// Turns a state into one log entry. Loading is tested first, then error, so a state that is
// loading is logged as such whatever else it carries, and value() is read only once both are ruled
// out.
QString describir(const Sesion& v) {
    if (v.isLoading()) return QStringLiteral("sesion:cargando");
    if (v.hasError()) return QStringLiteral("sesion:error");
    return v.value() ? QStringLiteral("sesion:") + v.value()->email : QStringLiteral("sesion:ninguna");
}

// The entry names the email or the ticket, so a test sees which choice is open and of which kind.
// With no choice it gives "eleccion:ninguna", which is how a clearing shows in the log.
QString describir(const std::optional<PendingTenantSelection>& p) {
    if (!p) return QStringLiteral("eleccion:ninguna");
    if (const auto* clave = std::get_if<PendingPasswordSelection>(&*p))
        return QStringLiteral("eleccion:clave(%1)").arg(clave->email);
    return QStringLiteral("eleccion:google(%1)").arg(std::get<PendingGoogleDesktopSelection>(*p).ticket);
}

// Fixture with one container per test. Tests set up the token and the routes, call escuchar() to
// start the restore, act through controller() and then compare the log, whose exact order is the
// main thing checked.
class AuthControllerTest : public ::testing::Test {
protected:
    // The reset is a static call: the service's state does not belong to the fixture, so it would
    // otherwise carry over into the next test.
    void TearDown() override { DeepLinkService::reset(); }

    AuthController& controller() { return c.read(authControllerProvider.notifier()); }
    const Sesion& estado() { return c.read(authControllerProvider); }
    const std::optional<PendingTenantSelection>& pendiente() { return c.read(pendingTenantSelectionProvider); }
    // Reads and writes of the token by the tests go straight to the sandbox store, past
    // StoreControlado, so they neither use up an injected failure nor add to the count in
    // lecturas.
    std::optional<QString> tokenGuardado() { return esperar(sandbox.store->read(QStringLiteral("auth_token"))); }
    void guardarToken(const QString& t) { esperar(sandbox.store->write(QStringLiteral("auth_token"), t)); }

    // Both listeners write into one log, so their relative order shows.
    void escuchar() {
        // The state at the time of listening is not logged, only later changes; a restore that
        // succeeds therefore logs just the user, without "sesion:cargando". The subscriptions are
        // kept in members so that they last as long as the test.
        subSesion = c.listen(authControllerProvider, [this](const Sesion& v) { log << describir(v); });
        subPendiente = c.listen(pendingTenantSelectionProvider,
                                [this](const std::optional<PendingTenantSelection>& p) { log << describir(p); });
    }
    // True as soon as the first load is over, whether it ended in a user, in no user or in an
    // error; the caller has to check which.
    bool esperarCarga() {
        return esperarHasta([this] { return !estado().isLoading(); });
    }
    // Signed out after a restore without a stored token; log and requests cleared.
    void sinSesion() {
        // Uses ASSERT macros, which need a function returning void. The sandbox holds no token
        // here, so the restore ends with an empty value rather than an error.
        escuchar();
        ASSERT_TRUE(esperarCarga());
        ASSERT_EQ(estado().value(), std::nullopt);
        log.clear();
        backend.clearRequests();
    }
    // Signed in through a real restore with "tok-0". Token and route must be in place before
    // escuchar(), since listening starts the load. The routes are dropped at the end, so each test
    // sets its own answer for /me.
    void conSesion() {
        guardarToken("tok-0");
        backend.on("GET", "/me", FakeResponse::json(200, usuario()));
        escuchar();
        ASSERT_TRUE(esperarCarga());
        ASSERT_TRUE(estado().value().has_value());
        log.clear();
        backend.clearRoutes();
        backend.clearRequests();
    }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    // Wraps the sandbox store for the code under test, adding read failures, a read counter and a
    // hook on each read.
    std::shared_ptr<StoreControlado> store = std::make_shared<StoreControlado>(sandbox.store);
    std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
    std::vector<std::chrono::milliseconds> esperasPedidas;
    // Built from the members above it, so backend, sandbox, store, launcher and esperasPedidas
    // must stay declared before it. The delay hook records the wait the policy asked for and
    // returns 1 ms, so a test can check for 500 ms without spending it.
    ProviderContainer c{ProviderContainerOptions{.retries = true,
                                                 .retryDelay =
                                                     [this](std::chrono::milliseconds espera) {
                                                         esperasPedidas.push_back(espera);
                                                         return 1ms;
                                                     }},
                        testing_support::overridesDeSesion(backend.baseUrl(), store, sandbox.machineId, launcher)};
    ProviderSubscription subSesion;
    ProviderSubscription subPendiente;
    QStringList log;
};

// ---- The first load ------------------------------------------------------------------------------

TEST_F(AuthControllerTest, RestoresTheStoredSession) {
    guardarToken("tok-0");
    backend.on("GET", "/me", FakeResponse::json(200, usuario()));
    escuchar();
    ASSERT_TRUE(esperarCarga());
    EXPECT_EQ(log, QStringList({"sesion:ana@ejemplo.com"}));
    EXPECT_EQ(backend.lastRequest().header("Authorization"), "Bearer tok-0");
    // The current business comes from the restored user: tenant.id "t-1" in the /me body.
    EXPECT_EQ(negocioActualId(c), QStringLiteral("t-1"));
}

TEST_F(AuthControllerTest, RequestErrorsOfTheRestoreEndSignedOutWithoutRetry) {
    for (int status : {401, 500}) {
        SCOPED_TRACE(status);
        // Each status needs a first load of its own, so each pass builds a new container instead
        // of using the fixture's. It shares the fixture's backend, store and esperasPedidas.
        ProviderContainer propio(
            {.retries = true,
             .retryDelay =
                 [this](std::chrono::milliseconds e) {
                     esperasPedidas.push_back(e);
                     return 1ms;
                 }},
            {apiClientProvider.overrideWith(
                 [url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
             secureStorageServiceProvider.overrideWithValue(SecureStorageService(store, sandbox.machineId))});
        // Stored again in each pass, because the 401 pass ends with the token erased.
        guardarToken("tok-0");
        backend.clearRoutes();
        backend.clearRequests();
        backend.on("GET", "/me", FakeResponse::json(status, Json::object()));
        // Listening starts the load; the callback is empty because only the final state matters
        // here.
        auto sub = propio.listen(authControllerProvider, [](const Sesion&) {});
        ASSERT_TRUE(esperarHasta([&] { return !propio.read(authControllerProvider).isLoading(); }));
        EXPECT_FALSE(propio.read(authControllerProvider).hasError());
        EXPECT_EQ(propio.read(authControllerProvider).value(), std::nullopt);
        EXPECT_EQ(backend.requestsTo("GET", "/me").size(), 1);
        // A 401 means the token is no good and it is removed; after a 500 it stays stored, so a
        // later start can try it again.
        EXPECT_EQ(tokenGuardado().has_value(), status != 401);
        EXPECT_TRUE(esperasPedidas.empty());
    }
}

TEST_F(AuthControllerTest, AStoreFailureIsRetriedOnceAfter500msStayingLoading) {
    guardarToken("tok-0");
    backend.on("GET", "/me", FakeResponse::json(200, usuario()));
    // Only the first read fails; the second gets the token and goes on to /me.
    store->fallosDeLectura = 1;
    // Optional so that three outcomes stay apart: if the second read never happens it remains
    // empty, and the comparison with true below fails.
    std::optional<bool> cargandoAlReintentar;
    // The hook runs during the read itself, so on read 2 it sees the state while the retry is
    // under way, which the log cannot show.
    store->alLeer = [&](int lectura) {
        if (lectura == 2) cargandoAlReintentar = estado().isLoading() && !estado().hasError();
    };
    escuchar();
    ASSERT_TRUE(esperarCarga());

    EXPECT_EQ(esperasPedidas, std::vector<std::chrono::milliseconds>({500ms}));
    EXPECT_EQ(store->lecturas, 2);
    EXPECT_EQ(cargandoAlReintentar, true);
    // No error was shown in between: loading, then the user.
    EXPECT_EQ(log, QStringList({"sesion:ana@ejemplo.com"}));
}

TEST_F(AuthControllerTest, ASecondFailureOfTheFirstLoadIsFinal) {
    guardarToken("tok-0");
    // More failures than the policy will use up, so a wrong third attempt would fail as well and
    // show as lecturas == 3.
    store->fallosDeLectura = 5;
    escuchar();
    ASSERT_TRUE(esperarCarga());
    // Keeps the event loop running after the load has ended. Retries wait only 1 ms here, so an
    // extra one would have time to appear in the counts below.
    procesarEventos(20);

    EXPECT_EQ(store->lecturas, 2);
    EXPECT_EQ(esperasPedidas, std::vector<std::chrono::milliseconds>({500ms}));
    EXPECT_EQ(log, QStringList({"sesion:error"}));
    EXPECT_NE(estado().errorAs<secure_store::SecureStoreError>(), nullptr);
    // The token is read before anything is sent, so a failing store means no request at all.
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(AuthControllerTest, AnUnreadableUserIsRetriedOnce) {
    guardarToken("tok-0");
    int llamadas = 0;
    backend.on("GET", "/me", [&](const FakeRequest&) {
        // The first answer has status 200 and valid JSON, but its id is a number and the other
        // fields are absent, so it cannot be read as a user. The second is a proper one.
        return ++llamadas == 1 ? FakeResponse::json(200, Json{{"id", 5}}) : FakeResponse::json(200, usuario());
    });
    escuchar();
    ASSERT_TRUE(esperarCarga());
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(log, QStringList({"sesion:ana@ejemplo.com"}));
}

// Checks the policy directly, without a container. next() takes the number of retries already made
// and the error, and gives the wait before the next attempt, or nullopt to stop.
TEST(ReintentoDeSesionTest, OnceAndNeverForAnErrorWithAnAnswer) {
    const RetryPolicy politica = reintentoDeSesion();
    EXPECT_EQ(politica.whileRetrying, WhileRetrying::stayLoading);
    const auto conRespuesta = std::make_exception_ptr(ApiError::conRespuesta(500, {}, "{}"));
    // Status 200 with a body that is not JSON. It still counts as an answer, so it is not retried,
    // unlike a FormatoInvalido raised when the JSON parses but does not fit.
    const auto ilegible = std::make_exception_ptr(ApiError::conRespuesta(200, {}, "{", ApiError::Reason::Unreadable));
    const auto sinRespuesta = std::make_exception_ptr(ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed));
    const auto formato = std::make_exception_ptr(FormatoInvalido("id", "se esperaba texto"));
    const auto almacen = std::make_exception_ptr(secure_store::SecureStoreError(QStringLiteral("x")));

    EXPECT_EQ(politica.next(0, conRespuesta), std::nullopt);
    EXPECT_EQ(politica.next(0, ilegible), std::nullopt);
    EXPECT_EQ(politica.next(0, sinRespuesta), 500ms);
    EXPECT_EQ(politica.next(0, formato), 500ms);
    EXPECT_EQ(politica.next(0, almacen), 500ms);
    // One retry has been used, so even errors that qualified at 0 now stop.
    EXPECT_EQ(politica.next(1, formato), std::nullopt);
    EXPECT_EQ(politica.next(1, almacen), std::nullopt);
    // The delay is a parameter; 500 ms is only its default.
    EXPECT_EQ(reintentoDeSesion(20ms).next(0, almacen), 20ms);
}

// ---- Password sign-in and the business choice ----------------------------------------------------

TEST_F(AuthControllerTest, ASignInClearsThePendingChoiceBeforeTheUserAppears) {
    sinSesion();
    backend.on("POST", "/login", FakeResponse::json(200, sesion("tok-1")));

    esperar(controller().login("ana@ejemplo.com", "cl@ve"));
    // The order matters: anyone reacting to the new user must already find no choice open. login()
    // reports "eleccion:ninguna" even though none was open here.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "eleccion:ninguna", "sesion:ana@ejemplo.com"}));
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-1"));
    EXPECT_EQ(negocioActualId(c), QStringLiteral("t-1"));
}

TEST_F(AuthControllerTest, AChoiceSignsOutBeforeItIsOfferedAndTheChosenBusinessIsSent) {
    sinSesion();
    // One route plays both steps: without tenant_id it asks for a choice, with it it signs in. The
    // chosen user belongs to t-2, not the default t-1, so the business checked at the end can only
    // come from the second answer.
    backend.on("POST", "/login", [](const FakeRequest& r) {
        return r.json().contains("tenant_id")
                   ? FakeResponse::json(200, sesion("tok-2", usuario("ana@ejemplo.com", "t-2")))
                   : FakeResponse::json(200, Json::parse(kEleccion));
    });

    esperar(controller().login("ana@ejemplo.com", "cl@ve"));
    // The loading state is closed as signed out first, so the choice never appears beside a
    // session that is still loading.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:ninguna", "eleccion:clave(ana@ejemplo.com)"}));
    EXPECT_FALSE(estado().isLoading());
    EXPECT_FALSE(estado().hasError());
    ASSERT_TRUE(pendiente());
    const auto& clave = std::get<PendingPasswordSelection>(*pendiente());
    EXPECT_EQ(clave.email, "ana@ejemplo.com");
    EXPECT_EQ(clave.password, "cl@ve");
    EXPECT_EQ(clave.tenants, kNegocios);
    // A request for a choice brings no token, so nothing may be stored yet.
    EXPECT_FALSE(tokenGuardado());

    log.clear();
    esperar(controller().selectTenant("t-2"));
    EXPECT_EQ(log, QStringList({"sesion:cargando", "eleccion:ninguna", "sesion:ana@ejemplo.com"}));
    // selectTenant() repeats the login with the email and password kept in the pending choice and
    // adds tenant_id. This is why the choice has to hold the password until it is resolved.
    EXPECT_EQ(backend.lastRequest().json(),
              Json::parse(R"({"email": "ana@ejemplo.com", "password": "cl@ve", "device_name": "app-negocio",
                              "producto": "veterinaria", "tenant_id": "t-2"})"));
    EXPECT_FALSE(pendiente());
    EXPECT_EQ(negocioActualId(c), QStringLiteral("t-2"));
}

TEST_F(AuthControllerTest, AFailedChoiceKeepsItAndASecondRequestForAChoiceClearsIt) {
    sinSesion();
    backend.on("POST", "/login", FakeResponse::json(200, Json::parse(kEleccion)));
    esperar(controller().login("ana@ejemplo.com", "cl@ve"));
    log.clear();

    // Setting the same method and path again replaces the earlier answer.
    backend.on("POST", "/login", FakeResponse::json(500, Json{{"message", "Error del servidor"}}));
    esperar(controller().selectTenant("t-1"));
    // No "eleccion" entry: the failure leaves the choice untouched, so the user can pick again
    // without typing the password.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:error"}));
    ASSERT_NE(estado().errorAs<ApiError>(), nullptr);
    EXPECT_EQ(estado().errorAs<ApiError>()->status(), 500);
    EXPECT_TRUE(pendiente());

    log.clear();
    backend.on("POST", "/login", FakeResponse::json(200, Json::parse(kEleccion)));
    esperar(controller().selectTenant("t-1"));
    // When the backend answers a chosen business with another request to choose, the old choice is
    // dropped and no new one is offered; the user ends signed out, without an error.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:ninguna", "eleccion:ninguna"}));
    EXPECT_FALSE(pendiente());
}

TEST_F(AuthControllerTest, ChoosingWithoutAPendingChoiceDoesNothing) {
    sinSesion();
    esperar(controller().selectTenant("t-1"));
    // Not even a loading state is logged, so the call returns before touching the session.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(AuthControllerTest, AFailedSignInBecomesTheErrorState) {
    sinSesion();
    backend.on("POST", "/login", FakeResponse::json(422, Json{{"message", "Credenciales inválidas"}}));
    esperar(controller().login("ana@ejemplo.com", "mal"));
    // login() completes normally even when the backend refuses; the error is found in the state,
    // not thrown to the caller.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:error"}));
    ASSERT_NE(estado().errorAs<ApiError>(), nullptr);
    EXPECT_EQ(estado().errorAs<ApiError>()->status(), 422);

    log.clear();
    // The flag is the text "1" instead of a boolean. It is taken neither as a choice nor as a
    // session but as a format error, and no choice is left open.
    backend.on("POST", "/login", FakeResponse::json(200, Json::parse(R"({"requires_tenant_selection": "1"})")));
    esperar(controller().login("ana@ejemplo.com", "cl@ve"));
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:error"}));
    EXPECT_NE(estado().errorAs<FormatoInvalido>(), nullptr);
    EXPECT_FALSE(pendiente());
}

// ---- Google ----------------------------------------------------------------------------------------

TEST_F(AuthControllerTest, GoogleOpensTheBrowserAndItsChoiceGoesThroughTheTicket) {
    sinSesion();
    esperar(controller().loginWithGoogleDesktop());
    ASSERT_EQ(launcher->launched.size(), 1);
    EXPECT_EQ(launcher->launched.first().path(), "/api/auth/google/redirect");
    // Opening the browser is all this call does; the session changes only when the result comes
    // back through another controller method.
    EXPECT_TRUE(log.isEmpty());

    // Stands for the browser's return with a ticket and several businesses to choose from.
    controller().pendingGoogleTenantSelectionDesktop("tk-9", kNegocios);
    EXPECT_EQ(log, QStringList({"eleccion:google(tk-9)"}));
    EXPECT_EQ(tenantsOf(*pendiente()), kNegocios);

    log.clear();
    backend.on("POST", "/auth/google/select-tenant", FakeResponse::json(200, sesion("tok-g")));
    esperar(controller().selectTenant("t-1"));
    EXPECT_EQ(log, QStringList({"sesion:cargando", "eleccion:ninguna", "sesion:ana@ejemplo.com"}));
    // The kind of pending choice decides the request: for a Google one the ticket identifies the
    // user, and no email or password is sent.
    EXPECT_EQ(backend.lastRequest().json(),
              Json::parse(R"({"ticket": "tk-9", "tenant_id": "t-1", "device_name": "app-negocio"})"));
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-g"));
}

TEST_F(AuthControllerTest, GoogleTokenAndRegistrationSignInOrFail) {
    sinSesion();
    backend.on("GET", "/me", FakeResponse::json(200, usuario("g@ejemplo.com")));
    esperar(controller().completeGoogleLoginDesktop("tok-g"));
    // With no choice open, the Google token and the registration log no "eleccion" entry, unlike
    // login(). When one is open they do clear it, as the CompletedSignIn cases show.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:g@ejemplo.com"}));
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-g"));

    log.clear();
    backend.on("GET", "/me", FakeResponse::json(401, Json::object()));
    esperar(controller().completeGoogleLoginDesktop("tok-vencido"));
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:error"}));

    log.clear();
    TenantRegistrationData datos;
    datos.email = "duenio@ejemplo.com";
    backend.on("POST", "/register", FakeResponse::json(201, sesion("tok-r", usuario("duenio@ejemplo.com"))));
    esperar(controller().registrar(datos));
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:duenio@ejemplo.com"}));

    log.clear();
    backend.on("POST", "/register", FakeResponse::json(422, Json{{"message", "El e-mail ya existe."}}));
    esperar(controller().registrar(datos));
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:error"}));
}

// ---- A choice left open by an earlier sign-in ------------------------------------------------------

// A completed sign-in of any kind.
struct CompletedSignInCase {
    const char* nombre;
    bool eleccionDeGoogle;  // the choice left open came from Google, else from a password sign-in
    // Installed after the choice has been opened, because opening one by password clears all
    // routes.
    std::function<void(FakeBackend&)> rutas;
    // Starts the sign-in and returns its task; the test waits for it.
    std::function<QCoro::Task<void>(AuthController&)> ingresar;
    const char* email;  // of the user signed in
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const CompletedSignInCase& caso, std::ostream* os) { *os << caso.nombre; }

std::vector<CompletedSignInCase> completedSignInCases() {
    auto conUsuario = [](const char* metodo, const char* ruta, int status, Json cuerpo) {
        // Captures by copy, since the returned function runs long after the parameters are gone.
        return [=](FakeBackend& b) { b.on(metodo, ruta, FakeResponse::json(status, cuerpo)); };
    };
    auto google = [](AuthController& a) { return a.completeGoogleLoginDesktop("tok-g"); };
    auto clave = [](AuthController& a) { return a.login("otro@ejemplo.com", "otra"); };
    auto registro = [](AuthController& a) {
        TenantRegistrationData datos;
        datos.email = "duenio@ejemplo.com";
        return a.registrar(datos);
    };
    return {
        {"googleTokenOverAGoogleChoice", true, conUsuario("GET", "/me", 200, usuario("g@ejemplo.com")), google,
         "g@ejemplo.com"},
        {"googleTokenOverAPasswordChoice", false, conUsuario("GET", "/me", 200, usuario("g@ejemplo.com")), google,
         "g@ejemplo.com"},
        {"passwordOverAGoogleChoice", true,
         conUsuario("POST", "/login", 200, sesion("tok-1", usuario("otro@ejemplo.com"))), clave, "otro@ejemplo.com"},
        {"passwordOverAPasswordChoice", false,
         conUsuario("POST", "/login", 200, sesion("tok-1", usuario("otro@ejemplo.com"))), clave, "otro@ejemplo.com"},
        {"businessChosen", false, conUsuario("POST", "/login", 200, sesion("tok-2")),
         [](AuthController& a) { return a.selectTenant("t-1"); }, "ana@ejemplo.com"},
        {"registrationOverAGoogleChoice", true,
         conUsuario("POST", "/register", 201, sesion("tok-r", usuario("duenio@ejemplo.com"))), registro,
         "duenio@ejemplo.com"},
        {"registrationOverAPasswordChoice", false,
         conUsuario("POST", "/register", 201, sesion("tok-r", usuario("duenio@ejemplo.com"))), registro,
         "duenio@ejemplo.com"},
    };
}

// The base fixture is a plain Test, so the parameter support is added through WithParamInterface.
class CompletedSignIn : public AuthControllerTest, public ::testing::WithParamInterface<CompletedSignInCase> {
protected:
    // The choice that an earlier sign-in left open.
    void eleccionAbierta(bool deGoogle) {
        if (deGoogle) {
            controller().pendingGoogleTenantSelectionDesktop("tk-viejo", kNegocios);
        } else {
            backend.on("POST", "/login", FakeResponse::json(200, Json::parse(kEleccion)));
            esperar(controller().login("ana@ejemplo.com", "cl@ve-vieja"));
            // Removes the answer that opened the choice, so that from here on only the case's own
            // routes respond.
            backend.clearRoutes();
        }
        ASSERT_TRUE(pendiente());
        log.clear();
    }
};

TEST_P(CompletedSignIn, ClearsTheOpenChoiceAndItsPasswordBeforeTheUserAppears) {
    const CompletedSignInCase& caso = GetParam();
    sinSesion();
    eleccionAbierta(caso.eleccionDeGoogle);
    caso.rutas(backend);

    esperar(caso.ingresar(controller()));
    // All cases share one expected order, whichever way the user signed in and whichever kind of
    // choice was open.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "eleccion:ninguna", QStringLiteral("sesion:") + caso.email}));
    // The pending choice was the only holder of the password typed for it.
    EXPECT_EQ(pendiente(), std::nullopt);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SignIns, CompletedSignIn, ::testing::ValuesIn(completedSignInCases()),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(AuthControllerTest, AFailedGoogleTokenOrRegistrationKeepsTheOpenChoice) {
    sinSesion();
    backend.on("POST", "/login", FakeResponse::json(200, Json::parse(kEleccion)));
    esperar(controller().login("ana@ejemplo.com", "cl@ve"));
    log.clear();

    backend.on("GET", "/me", FakeResponse::json(401, Json::object()));
    esperar(controller().completeGoogleLoginDesktop("tok-vencido"));
    backend.on("POST", "/register", FakeResponse::json(422, Json{{"message", "El e-mail ya existe."}}));
    esperar(controller().registrar(TenantRegistrationData{}));
    // Two failed attempts in a row, each going from loading to error, with no "eleccion" entry
    // between them.
    EXPECT_EQ(log, QStringList({"sesion:cargando", "sesion:error", "sesion:cargando", "sesion:error"}));
    ASSERT_TRUE(pendiente());
    // The password is still there, so selectTenant() could still complete the choice.
    EXPECT_EQ(std::get<PendingPasswordSelection>(*pendiente()).password, "cl@ve");
}

// ---- Signed in -----------------------------------------------------------------------------------

TEST_F(AuthControllerTest, AFailingRefreshKeepsTheUserAndReportsNothing) {
    conSesion();
    // Three ways to fail: an error status, a dropped connection, and a 200 whose id is a number.
    // In none may refrescarUsuario() throw, show loading or replace the user.
    for (auto respuesta :
         {FakeResponse::json(500, Json::object()), FakeResponse::drop(), FakeResponse::json(200, Json{{"id", 1}})}) {
        backend.on("GET", "/me", respuesta);
        esperar(controller().refrescarUsuario());
    }
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(estado().value()->email, "ana@ejemplo.com");

    Json nuevo = usuario();
    nuevo["tenant"]["nombre_comercio"] = "Nuevo nombre";
    backend.on("GET", "/me", FakeResponse::json(200, nuevo));
    esperar(controller().refrescarUsuario());
    // A successful refresh replaces the user in one step, without loading. The entry holds only
    // the email, which did not change, so the new business name is checked on the state itself.
    EXPECT_EQ(log, QStringList({"sesion:ana@ejemplo.com"}));
    EXPECT_EQ(estado().value()->nombreComercio, QStringLiteral("Nuevo nombre"));
}

TEST_F(AuthControllerTest, ProfileAndContractFailuresReachTheCallerAndKeepTheUser) {
    conSesion();
    backend.on("PUT", "/me", FakeResponse::json(422, Json{{"message", "El nombre es obligatorio."}}));
    // Unlike the sign-in methods, these two throw to the caller, and the session does not turn
    // into an error.
    EXPECT_THROW(esperar(controller().actualizarPerfil(QString())), ApiError);
    backend.on("POST", "/contrato/aceptar", FakeResponse::drop());
    EXPECT_THROW(esperar(controller().aceptarContrato("1.1")), ApiError);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(estado().value()->name, "Ana");

    Json renombrado = usuario();
    renombrado["name"] = "Ana María";
    backend.on("PUT", "/me", FakeResponse::json(200, renombrado));
    esperar(controller().actualizarPerfil(QStringLiteral("Ana María")));
    // Another email, so the entry from the contract can be told apart from the one left by the
    // profile.
    backend.on("POST", "/contrato/aceptar", FakeResponse::json(200, usuario("ana2@ejemplo.com")));
    esperar(controller().aceptarContrato("1.1"));
    // No loading in between.
    EXPECT_EQ(log, QStringList({"sesion:ana@ejemplo.com", "sesion:ana2@ejemplo.com"}));
}

TEST_F(AuthControllerTest, LogoutWithTheBackendUnreachableEndsTheSessionAndLeavesTheChoice) {
    conSesion();
    controller().pendingGoogleTenantSelectionDesktop("tk-1", kNegocios);
    log.clear();
    // The connection drops, so the backend never confirms the logout; the local session has to end
    // all the same.
    backend.on("POST", "/logout", FakeResponse::drop());

    esperar(controller().logout());
    EXPECT_EQ(log, QStringList({"sesion:ninguna"}));
    EXPECT_FALSE(tokenGuardado());
    // The token is removed in both places, the secure store and the client, so later requests no
    // longer carry it.
    EXPECT_FALSE(c.read(apiClientProvider).hasToken());
    EXPECT_TRUE(pendiente());
    EXPECT_EQ(negocioActualId(c), std::nullopt);
}

TEST(NegocioActualIdTest, DoesNotStartTheRestore) {
    // No overrides are needed because nothing may be built: negocioActualId() has to answer
    // nullopt without creating the session provider, which would start reading the token. exists()
    // asks without creating it either.
    ProviderContainer c({.retries = false}, {});
    EXPECT_EQ(negocioActualId(c), std::nullopt);
    EXPECT_FALSE(c.exists(authControllerProvider));
}

}  // namespace
