// The session's REST calls against the fake backend: the bodies sent, what is stored and installed, the
// restore and the sign-out; and the business settings.
#include "repositories/auth_repository.h"
#include "repositories/tenant_repository.h"

#include "support/async_test.h"
#include "support/backend_adjuntos.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <optional>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::SecureStoreSandbox;

namespace {

// Returns the keys in the order the object holds them, so a test can check the order in which a
// body was written as well as its contents.
QStringList claves(const Json& objeto) {
    QStringList lista;
    for (const auto& [clave, valor] : objeto.items()) lista.append(QString::fromStdString(clave));
    return lista;
}

Json usuario(const char* email = "ana@ejemplo.com") {
    Json u = Json::parse(R"({"id": "u-1", "name": "Ana", "roles": [{"slug": "cajero", "name": "Empleado"}],
                             "tenant": {"id": "t-1", "nombre_comercio": "Veterinaria Sur"}})");
    u["email"] = email;
    return u;
}

// The user is taken by value and moved into the answer, so a caller can pass a temporary or rely
// on the default one.
Json sesion(const char* token, Json user = usuario()) {
    Json s = Json::object();
    s["token"] = token;
    s["user"] = std::move(user);
    return s;
}

// An answer that asks for a business instead of giving a token. t-2 is listed before t-1 so that a
// list sorted by id would be noticed.
const char* const kEleccion = R"({"requires_tenant_selection": true, "tenants": [
    {"id": "t-2", "nombre_comercio": "Sucursal Norte"}, {"id": "t-1", "nombre_comercio": "Casa Central"}]})";

class AuthRepositoryTest : public ::testing::Test {
protected:
    // The same client goes in twice: the service sends requests through it and the repository
    // installs the token on it. Two different clients would leave the requests without the token.
    // Each repository built here shares the sandbox's store.
    AuthRepository repositorioSobre(const std::shared_ptr<ApiClient>& c) {
        return AuthRepository(AuthApiService(c), c, sandbox.service());
    }
    // Reads the store directly instead of asking the repository, so the tests see what was really
    // saved. The key has to be the one the repository uses.
    std::optional<QString> tokenGuardado() { return esperar(sandbox.store->read(QStringLiteral("auth_token"))); }
    void guardarToken(const QString& token) { esperar(sandbox.store->write(QStringLiteral("auth_token"), token)); }
    // The Authorization header that the next request of the shared client carries.
    QByteArray bearerSiguiente() {
        // This makes a real request, which then becomes the backend's last one. A test that
        // inspects lastRequest() for an earlier call must do so before calling this helper.
        backend.on("GET", "/ping", FakeResponse::json(200, Json::object()));
        esperar(client->get(QStringLiteral("/ping")));
        return backend.lastRequest().header("Authorization");
    }

    // Declaration order matters here: the client needs the backend's address, and the repository
    // needs both the client and the sandbox.
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    std::shared_ptr<ApiClient> client = std::make_shared<ApiClient>(backend.baseUrl());
    AuthRepository repo = repositorioSobre(client);
};

// ---- Sign-in -------------------------------------------------------------------------------------

TEST_F(AuthRepositoryTest, LoginSendsItsKeysInOrderAndTenantIdOnlyWhenGiven) {
    // The answer is a choice of business, so neither sign-in below stores a token and the second
    // starts from the same state as the first.
    backend.on("POST", "/login", FakeResponse::json(200, Json::parse(kEleccion)));

    esperar(repo.login("ana@ejemplo.com", "cl@ve"));
    const Json sinNegocio = backend.lastRequest().json();
    EXPECT_EQ(claves(sinNegocio), QStringList({"email", "password", "device_name", "producto"}));
    // Comparing the whole body shows that tenant_id is left out when no business is given, not
    // sent as null.
    EXPECT_EQ(sinNegocio, Json::parse(R"({"email": "ana@ejemplo.com", "password": "cl@ve",
                                          "device_name": "app-negocio", "producto": "veterinaria"})"));

    esperar(repo.login("ana@ejemplo.com", "cl@ve", QStringLiteral("t-2")));
    const Json conNegocio = backend.lastRequest().json();
    EXPECT_EQ(claves(conNegocio), QStringList({"email", "password", "device_name", "producto", "tenant_id"}));
    EXPECT_EQ(conNegocio["tenant_id"], "t-2");
}

TEST_F(AuthRepositoryTest, AChoiceStoresNothingAndTheSecondLoginReceivesTheToken) {
    // The handler decides from the body, so one route plays both steps: without tenant_id it
    // offers the choice, with it it opens the session.
    backend.on("POST", "/login", [](const FakeRequest& r) {
        return r.json().contains("tenant_id") ? FakeResponse::json(200, sesion("tok-2"))
                                              : FakeResponse::json(200, Json::parse(kEleccion));
    });

    const LoginResult primero = esperar(repo.login("ana@ejemplo.com", "cl@ve"));
    ASSERT_TRUE(std::holds_alternative<NeedsTenantSelection>(primero));
    EXPECT_EQ(std::get<NeedsTenantSelection>(primero).tenants,
              (QList<TenantOption>{{"t-2", "Sucursal Norte"}, {"t-1", "Casa Central"}}));
    // A pending choice leaves no trace in the store or on the client, so giving up at this point
    // needs no clean-up.
    EXPECT_FALSE(tokenGuardado());
    EXPECT_FALSE(client->hasToken());

    const LoginResult segundo = esperar(repo.login("ana@ejemplo.com", "cl@ve", QStringLiteral("t-2")));
    ASSERT_TRUE(std::holds_alternative<LoggedIn>(segundo));
    EXPECT_EQ(std::get<LoggedIn>(segundo).user.email, "ana@ejemplo.com");
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-2"));
    // The stored token and the installed one are checked separately, since a sign-in has to update
    // both.
    EXPECT_EQ(bearerSiguiente(), "Bearer tok-2");
}

TEST_F(AuthRepositoryTest, OnlyJsonTrueAsksForAChoice) {
    struct Caso {
        const char* respuesta;
        bool inicia;  // a token is read and the user signed in
    };
    // A flag that is "1", 1 or false is not JSON true, so the answer is read as a session. The
    // first three cases have no token and fail as malformed, in spite of the tenants list they
    // carry. The last two have a token and a user, so they sign in although the flag looks
    // affirmative.
    const Caso casos[] = {
        {R"({"requires_tenant_selection": "1", "tenants": []})", false},
        {R"({"requires_tenant_selection": 1, "tenants": []})", false},
        {R"({"requires_tenant_selection": false, "tenants": []})", false},
        {R"({"requires_tenant_selection": "1", "token": "tok-t", "user": {"id": "u", "name": "N", "email": "e"}})",
         true},
        {R"({"requires_tenant_selection": 1, "token": "tok-t", "user": {"id": "u", "name": "N", "email": "e"}})", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.respuesta);
        backend.clearRoutes();
        backend.on("POST", "/login", FakeResponse::json(200, Json::parse(caso.respuesta)));
        if (caso.inicia) {
            const LoginResult r = esperar(repo.login("a", "b"));
            EXPECT_TRUE(std::holds_alternative<LoggedIn>(r));
            EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-t"));
        } else {
            EXPECT_THROW(esperar(repo.login("a", "b")), FormatoInvalido);
        }
    }
}

TEST_F(AuthRepositoryTest, BadSignInAnswersFailAndABadUserLeavesTheTokenStored) {
    // The three answers break at different points: a choice without its list, a business whose id
    // is a number, and a token that is a number. Each fails before anything is saved.
    for (const char* respuesta :
         {R"({"requires_tenant_selection": true})",
          R"({"requires_tenant_selection": true, "tenants": [{"id": 7, "nombre_comercio": "X"}]})",
          R"({"token": 12, "user": {"id": "u", "name": "N", "email": "e"}})"}) {
        SCOPED_TRACE(respuesta);
        backend.clearRoutes();
        backend.on("POST", "/login", FakeResponse::json(200, Json::parse(respuesta)));
        EXPECT_THROW(esperar(repo.login("a", "b")), FormatoInvalido);
        EXPECT_FALSE(tokenGuardado());
        EXPECT_FALSE(client->hasToken());
    }

    backend.clearRoutes();
    // Here the token is good and the user is not, because its id is a number. The token is stored
    // and installed before the user is read, so the sign-in throws and yet leaves both in place.
    backend.on("POST", "/login", FakeResponse::json(200, Json::parse(R"({"token": "tok-x", "user": {"id": 5}})")));
    EXPECT_THROW(esperar(repo.login("a", "b")), FormatoInvalido);
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-x"));
    EXPECT_EQ(bearerSiguiente(), "Bearer tok-x");
}

TEST_F(AuthRepositoryTest, RequestErrorsOfSignInReachTheCallerUnchanged) {
    backend.on("POST", "/login", FakeResponse::json(422, Json{{"message", "Credenciales inválidas"}}));
    try {
        esperar(repo.login("a", "b"));
        FAIL() << "no error";
    } catch (const ApiError& e) {
        EXPECT_TRUE(e.hasResponse());
        EXPECT_EQ(e.status(), 422);
    }
    EXPECT_FALSE(tokenGuardado());
}

TEST_F(AuthRepositoryTest, AFailedWriteOfTheTokenLeavesTheClientUntouched) {
    backend.on("POST", "/login", FakeResponse::json(200, sesion("tok-1")));
    // Makes the store's write fail. The token is saved first and installed afterwards, so the
    // client must not end up with a token that the store does not hold.
    sandbox.cipherFake->failEncrypt = true;
    EXPECT_THROW(esperar(repo.login("a", "b")), secure_store::SecureStoreError);
    EXPECT_FALSE(client->hasToken());
}

TEST_F(AuthRepositoryTest, GoogleBusinessChoiceSendsTicketTenantAndDevice) {
    backend.on("POST", "/auth/google/select-tenant", FakeResponse::json(200, sesion("tok-g")));
    const LoginResult r = esperar(repo.selectTenantForGoogle("tk-123", "t-1"));
    ASSERT_TRUE(std::holds_alternative<LoggedIn>(r));
    const Json body = backend.lastRequest().json();
    // Unlike the ordinary sign-in, this body has no producto key, and the ticket takes the place
    // of the e-mail and password.
    EXPECT_EQ(claves(body), QStringList({"ticket", "tenant_id", "device_name"}));
    EXPECT_EQ(body, Json::parse(R"({"ticket": "tk-123", "tenant_id": "t-1", "device_name": "app-negocio"})"));
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-g"));

    backend.clearRoutes();
    backend.on("POST", "/auth/google/select-tenant", FakeResponse::json(200, Json::parse(kEleccion)));
    // The answer is read in the same way as that of login(), so this route too can come back with
    // a choice of business.
    EXPECT_TRUE(std::holds_alternative<NeedsTenantSelection>(esperar(repo.selectTenantForGoogle("tk", "t"))));
}

TEST_F(AuthRepositoryTest, RegisterSendsTheFormAndStoresTheToken) {
    TenantRegistrationData datos;
    datos.nombreComercio = "Veterinaria Sur";
    datos.condicionIva = CondicionIva::exento;
    datos.email = "duenio@ejemplo.com";
    backend.on("POST", "/register", FakeResponse::json(201, sesion("tok-r", usuario("duenio@ejemplo.com"))));

    const UserModel u = esperar(repo.registrar(datos));
    EXPECT_EQ(u.email, "duenio@ejemplo.com");
    // The body must be exactly what the form produces for itself, with nothing added or dropped on
    // the way.
    EXPECT_EQ(backend.lastRequest().json(), datos.toJson());
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-r"));
    EXPECT_EQ(bearerSiguiente(), "Bearer tok-r");
}

TEST_F(AuthRepositoryTest, LoginWithTokenInstallsItBeforeAskingForTheUser) {
    backend.on("GET", "/me", FakeResponse::json(200, usuario()));
    EXPECT_EQ(esperar(repo.loginWithToken("tok-google")).id, "u-1");
    // The header on the "/me" request shows that the token was installed before the call. In the
    // opposite order the request would have gone out without it.
    EXPECT_EQ(backend.lastRequest().header("Authorization"), "Bearer tok-google");
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-google"));

    // A failing "/me" keeps the token stored and installed.
    backend.clearRoutes();
    backend.on("GET", "/me", FakeResponse::json(500, Json::object()));
    EXPECT_THROW(esperar(repo.loginWithToken("tok-2")), ApiError);
    // The new token has replaced "tok-google" in the store even though the call threw, so the
    // previous session is not brought back by the failure.
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-2"));
    EXPECT_EQ(bearerSiguiente(), "Bearer tok-2");
}

// ---- Restore -------------------------------------------------------------------------------------

TEST_F(AuthRepositoryTest, RestoreWithoutATokenMakesNoRequest) {
    // Without a stored token the restore ends at once with no user. That is a normal result, not
    // an error.
    EXPECT_EQ(esperar(repo.tryAutoLogin()), std::nullopt);
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_FALSE(client->hasToken());
}

TEST_F(AuthRepositoryTest, RestoreOutcomes) {
    struct Caso {
        const char* nombre;
        FakeResponse me;
        bool conUsuario;
        bool tokenQueda;  // stored and installed afterwards
    };
    // Only the 401 ends the session, because it says that the token itself is no longer accepted.
    // The other failures say nothing certain about it, so the token stays for a later attempt
    // while the restore gives no user.
    const Caso casos[] = {
        {"accepted", FakeResponse::json(200, usuario()), true, true},
        {"401 ends the stored session", FakeResponse::json(401, Json{{"message", "Unauthenticated."}}), false, false},
        {"500 keeps it", FakeResponse::json(500, Json::object()), false, true},
        {"403 keeps it", FakeResponse::json(403, Json::object()), false, true},
        {"no answer keeps it", FakeResponse::drop(), false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        backend.clearRequests();
        // Each case starts with an empty client and a freshly stored token. The header seen later
        // can then only have come from the store, and the case after the 401 does not inherit its
        // erased token.
        client->setToken(std::nullopt);
        guardarToken("tok-guardado");
        backend.on("GET", "/me", caso.me);

        const auto u = esperar(repo.tryAutoLogin());
        EXPECT_EQ(u.has_value(), caso.conUsuario);
        // (The network library itself sends a dropped request once more.)
        const auto pedidos = backend.requestsTo("GET", "/me");
        // Needed because the loop below would pass without checking anything if no request had
        // been made.
        ASSERT_FALSE(pedidos.isEmpty());
        for (const auto& pedido : pedidos) EXPECT_EQ(pedido.header("Authorization"), "Bearer tok-guardado");
        if (caso.tokenQueda) {
            EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-guardado"));
            EXPECT_EQ(bearerSiguiente(), "Bearer tok-guardado");
        } else {
            EXPECT_FALSE(tokenGuardado());
            EXPECT_FALSE(client->hasToken());
        }
    }
}

TEST_F(AuthRepositoryTest, RestoreWithTheBackendUnreachableKeepsTheToken) {
    auto lejos = std::make_shared<ApiClient>(FakeBackend::closedBaseUrl());
    AuthRepository r = repositorioSobre(lejos);
    guardarToken("tok-guardado");
    EXPECT_EQ(esperar(r.tryAutoLogin()), std::nullopt);
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-guardado"));
    // The token is installed on this repository's own client even though nothing answered, so its
    // later requests can still carry it.
    EXPECT_TRUE(lejos->hasToken());
}

TEST_F(AuthRepositoryTest, RestoreThrowsWhatIsNotARequestError) {
    guardarToken("tok-guardado");
    backend.on("GET", "/me", FakeResponse::json(200, Json::parse(R"({"id": 5, "name": "N", "email": "e"})")));
    // The restore turns request errors into "no user", but a malformed user in a 200 answer is not
    // one of them and is thrown. The stored token survives it.
    EXPECT_THROW(esperar(repo.tryAutoLogin()), FormatoInvalido);
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-guardado"));

    // The token can no longer be read from the store. The failure comes before the backend is
    // involved, so no request may be recorded.
    sandbox.cipherFake->failDecrypt = true;
    backend.clearRequests();
    EXPECT_THROW(esperar(repo.tryAutoLogin()), secure_store::SecureStoreError);
    EXPECT_TRUE(backend.requests().isEmpty());
}

// ---- Sign-out, profile, contract, password reset --------------------------------------------------

TEST_F(AuthRepositoryTest, LogoutSendsTheTokenThenEndsTheSession) {
    guardarToken("tok-1");
    // The token is put in both places, as after a real sign-in: the sign-out request takes it from
    // the client, and the store has its own copy to erase.
    client->setToken(QStringLiteral("tok-1"));
    backend.on("POST", "/logout", FakeResponse::json(200, Json::object()));

    esperar(repo.logout());
    ASSERT_EQ(backend.requestsTo("POST", "/logout").size(), 1);
    // The header shows the order of the steps: the backend is told first and the token is cleared
    // afterwards. Clearing it first would send a sign-out that names no session.
    EXPECT_EQ(backend.requestsTo("POST", "/logout").first().header("Authorization"), "Bearer tok-1");
    EXPECT_FALSE(tokenGuardado());
    EXPECT_FALSE(client->hasToken());
}

TEST_F(AuthRepositoryTest, LogoutWithTheBackendFailingOrUnreachableStillEndsTheSession) {
    backend.on("POST", "/logout", FakeResponse::json(500, Json::object()));
    guardarToken("tok-1");
    client->setToken(QStringLiteral("tok-1"));
    // A failed sign-out request is not thrown, so the user can leave even when the backend cannot
    // confirm it. The second half repeats this with no answer at all.
    esperar(repo.logout());
    EXPECT_FALSE(tokenGuardado());
    EXPECT_FALSE(client->hasToken());

    auto lejos = std::make_shared<ApiClient>(FakeBackend::closedBaseUrl());
    AuthRepository r = repositorioSobre(lejos);
    guardarToken("tok-2");
    lejos->setToken(QStringLiteral("tok-2"));
    esperar(r.logout());
    EXPECT_FALSE(tokenGuardado());
    EXPECT_FALSE(lejos->hasToken());
}

TEST_F(AuthRepositoryTest, ProfileAndContractReturnTheUserOfTheAnswer) {
    // The handler returns the name it received, so the model checked below proves both that the
    // name was sent and that the answer was the one read.
    backend.on("PUT", "/me", [](const FakeRequest& r) {
        Json u = usuario();
        u["name"] = r.json()["name"];
        return FakeResponse::json(200, u);
    });
    EXPECT_EQ(esperar(repo.actualizarPerfil(QStringLiteral("Ana María"))).name, QStringLiteral("Ana María"));
    EXPECT_EQ(claves(backend.lastRequest().json()), QStringList({"name"}));

    backend.on("POST", "/contrato/aceptar", FakeResponse::json(200, usuario()));
    // The answer says nothing about a contract, and the user model then reads as having none
    // pending.
    EXPECT_FALSE(esperar(repo.aceptarContrato("1.1")).contratoPendiente);
    EXPECT_EQ(backend.lastRequest().json(), Json::parse(R"({"version": "1.1"})"));

    backend.on("PUT", "/me", FakeResponse::json(422, Json{{"message", "El nombre es obligatorio."}}));
    EXPECT_THROW(esperar(repo.actualizarPerfil(QString())), ApiError);
}

TEST_F(AuthRepositoryTest, ForgotPasswordSendsTheEmailAndReportsFailures) {
    // The body is plain text and not JSON. The call still succeeds, so it must not depend on
    // parsing the answer.
    backend.on("POST", "/forgot-password", FakeResponse::text(200, "ok"));
    esperar(repo.forgotPassword("ana@ejemplo.com"));
    EXPECT_EQ(backend.lastRequest().json(), Json::parse(R"({"email": "ana@ejemplo.com"})"));

    backend.on("POST", "/forgot-password", FakeResponse::json(422, Json{{"message", "No encontramos ese e-mail."}}));
    EXPECT_THROW(esperar(repo.forgotPassword("x@ejemplo.com")), ApiError);
}

// ---- Business settings ---------------------------------------------------------------------------

class TenantRepositoryTest : public ::testing::Test {
protected:
    FakeBackend backend;
    std::shared_ptr<ApiClient> client = std::make_shared<ApiClient>(backend.baseUrl());
    // This fixture has no token store, because the settings calls work on the client alone.
    TenantRepository repo{TenantApiService(client)};
};

TEST_F(TenantRepositoryTest, FiscalPrinterAlwaysSendsItsFourKeysWithNullsForMissingValues) {
    backend.on("PUT", "/tenant", FakeResponse::json(200, Json::object()));

    // The three missing printer values have to arrive as explicit nulls. Leaving the keys out
    // would be a different request, and the comparison of keys below would fail.
    esperar(repo.actualizarImpresoraFiscal("Veterinaria Sur", std::nullopt, std::nullopt, std::nullopt));
    Json body = backend.lastRequest().json();
    EXPECT_EQ(claves(body), QStringList({"nombre_comercio", "impresora_fiscal_marca", "impresora_fiscal_puerto",
                                         "impresora_fiscal_baud_rate"}));
    EXPECT_EQ(body, Json::parse(R"({"nombre_comercio": "Veterinaria Sur", "impresora_fiscal_marca": null,
                                    "impresora_fiscal_puerto": null, "impresora_fiscal_baud_rate": null})"));

    esperar(repo.actualizarImpresoraFiscal("Veterinaria Sur", QStringLiteral("hasar_250"), std::nullopt, 9600));
    body = backend.lastRequest().json();
    EXPECT_EQ(body["impresora_fiscal_marca"], "hasar_250");
    EXPECT_TRUE(body["impresora_fiscal_puerto"].is_null());
    // The speed must travel as a JSON integer, so the type is checked besides the value 9600.
    EXPECT_TRUE(body["impresora_fiscal_baud_rate"].is_number_integer());
    EXPECT_EQ(body["impresora_fiscal_baud_rate"], 9600);

    esperar(repo.actualizarNombre("Otra"));
    // A rename sends the name alone. Had it carried the printer keys with nulls, it would look
    // like the request above that sends the printer without values.
    EXPECT_EQ(backend.lastRequest().json(), Json::parse(R"({"nombre_comercio": "Otra"})"));
}

TEST_F(TenantRepositoryTest, LogoIsOneFilePartAndAnswersItsAddress) {
    backend.on("POST", "/tenant/logo", FakeResponse::json(200, Json{{"logo_url", "https://img.example/l.png"}}));
    // The first byte, 0x89, is not valid UTF-8 at the start of a text, so the part's contents must
    // be carried as raw bytes. The hexadecimal escape ends at the "P", which is not a hexadecimal
    // digit.
    EXPECT_EQ(esperar(repo.actualizarLogo(QByteArray("\x89PNG-bytes"), "logo.png")), "https://img.example/l.png");
    const FakeRequest& req = backend.lastRequest();
    EXPECT_TRUE(req.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const auto partes = testing_support::partesMultipart(req);
    // The whole body is printed on failure, since a wrong number of parts says little by itself.
    ASSERT_EQ(partes.size(), 1) << req.body.constData();
    // The disposition alone: no explicit content type.
    EXPECT_EQ(partes[0].cabeceras,
              QList<QByteArray>{R"(Content-Disposition: form-data; name="logo"; filename="logo.png")"});
    EXPECT_EQ(partes[0].bytes, "\x89PNG-bytes");

    backend.on("POST", "/tenant/logo", FakeResponse::json(200, Json::object()));
    // The address is the result of the call, so a 200 answer without logo_url is malformed and
    // does not become an empty address.
    EXPECT_THROW(esperar(repo.actualizarLogo("x", "l.png")), FormatoInvalido);
}

}  // namespace
