/*
 * Builds the setting in which the sign-in tests run: JSON bodies for the backend to answer with,
 * and a fixture that joins window, fake server, secure store and provider container. SetUp starts
 * the redirect listener before the window is set up and TearDown resets it after the window is
 * done, because the listener is static state shared by the tests of a process. A test registers
 * routes on the backend, acts on the pages, then waits with helpers that run events until a
 * condition holds or report false. The container is built from the other data members, so their
 * declaration order matters.
 */
#pragma once
// The pages before the home page in the window of ventana_fixture.h over the real session holder, the fake
// backend and a sandboxed secure store, with the Google sign-in listener on a free port.
#include "core/offline/app_database_provider.h"
#include "core/platform/fakes/fake_url_launcher.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "providers/base/api_client_provider.h"
#include "screens/comun/marco/barra_superior_fixture.h"
#include "screens/comun/ventana_fixture.h"
#include "services/deep_link_service.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"
#include "sesion/google_auth_providers.h"
#include "sesion/pending_tenant_selection.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"
#include "support/sesion_de_prueba.h"
#include "support/teclado.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <memory>
#include <vector>

namespace ingreso_test {

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using testing_support::StoreControlado;
using namespace std::chrono_literals;

// The same user serves as the reply to "/me" and as the "user" part of a sign-in reply, so both
// paths yield one identity. Its tenant, t-1, is also the second entry of kEleccion.
inline Json usuario(const char* email = "ana@ejemplo.com") {
    Json u = Json::parse(R"({"id": "u-1", "name": "Ana", "roles": [{"slug": "admin_comercio", "name": "Dueño"}]})");
    u["email"] = email;
    u["tenant"] = Json{{"id", "t-1"}, {"nombre_comercio", "Casa Central"}};
    return u;
}

inline Json sesionIniciada(const char* token = "tok-1") {
    Json s = Json::object();
    s["token"] = token;
    s["user"] = usuario();
    return s;
}

// The order matters: tests pick cards by index and compare names in this order, so at(0) is t-2
// and at(1) is t-1.
inline const char* const kEleccion = R"({"requires_tenant_selection": true, "tenants": [
    {"id": "t-2", "nombre_comercio": "Sucursal Norte"}, {"id": "t-1", "nombre_comercio": "Casa Central"}]})";

// Each text is wrapped in a one-element array under its field: {{"email", "x"}} gives {"errors":
// {"email": ["x"]}}. Without mensaje the "message" key is absent, not null.
inline Json errores422(std::initializer_list<std::pair<const char*, const char*>> campos,
                       const char* mensaje = nullptr) {
    Json cuerpo = Json::object();
    if (mensaje) cuerpo["message"] = mensaje;
    Json errores = Json::object();
    for (const auto& [campo, texto] : campos) errores[campo] = Json::array({texto});
    cuerpo["errors"] = errores;
    return cuerpo;
}

// The home page that a sign-in leads to starts the sync and reads the local database: both stay off the
// user's own files (a sync state that runs no cycle, a database in `carpeta`).
inline std::vector<Override> conInicioAislado(std::vector<Override> o, const QString& carpeta) {
    o.push_back(appDatabaseProvider.overrideWith(
        [carpeta](Ref&) { return std::make_shared<AppDatabase>(DatabaseConnection::inFolder(carpeta)); }));
    o.push_back(syncControllerProvider.overrideWith([] { return std::make_shared<barra_test::SyncFijo>(); }));
    return o;
}

class IngresoTest : public ventana_test::VentanaTest<> {
protected:
    void SetUp() override {
        DeepLinkService::reset();
        // Port 0 lets the system pick a free port, which the helpers read back through
        // DeepLinkService::port().
        ASSERT_TRUE(DeepLinkService::initialize(0));
        VentanaTest::SetUp();
    }
    void TearDown() override {
        VentanaTest::TearDown();
        DeepLinkService::reset();
    }

    template <typename T>
    int cuantas() const {
        int n = 0;
        for (QWidget* p : nav()->pages()) n += qobject_cast<T*>(p) ? 1 : 0;
        return n;
    }
    void sinSnack() const { shell->snacks()->ocultar(); }

    template <typename T = QAbstractButton>
    static T* hijo(const QWidget* en, const char* nombre) {
        T* w = en->findChild<T*>(QString::fromLatin1(nombre));
        // A missing child fails the test but does not stop it: null is returned, and a caller that
        // dereferences it at once would crash.
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    static void escribir(AppTextField* campo, const QString& texto) {
        campo->lineEdit()->clear();
        testing_support::teclear(campo->lineEdit(), texto);
    }

    // A stored session whose restore waits on "/me" until soltarRestauracion(); it then succeeds. (No test
    // ends with a request in flight: the client is destroyed with the container.)
    void restauracionEnEspera() {
        guardarToken(QStringLiteral("tok-0"));
        // The first "/me" stays unanswered and later ones get the user. The count sits behind a
        // shared_ptr because captures are const inside the lambda's call operator.
        backend.on("GET", "/me", [n = std::make_shared<int>(0)](const FakeRequest&) {
            return ++*n == 1 ? FakeResponse::hang() : FakeResponse::json(200, usuario());
        });
    }
    bool soltarRestauracion() {
        // The request has to arrive first: closing the connections earlier would leave it hanging
        // afterwards.
        if (!esperarHasta([this] { return !backend.requestsTo("GET", "/me").isEmpty(); })) return false;
        backend.closeAllConnections();  // the client sends the GET again and gets the user
        return esperarSesion();
    }

    const Sesion& sesion() { return c->read(authControllerProvider); }
    // A session that ends in error finishes this wait too, so callers that need success check for
    // it themselves.
    bool esperarSesion() {
        return esperarHasta([this] { return !sesion().isLoading(); });
    }
    void guardarToken(const QString& t) {
        testing_support::esperar(sandbox.store->write(QStringLiteral("auth_token"), t));
    }
    std::optional<QString> tokenGuardado() {
        return testing_support::esperar(sandbox.store->read(QStringLiteral("auth_token")));
    }

    // The browser's redirect to the Google sign-in listener, carrying the attempt in progress.
    void redirigir(const QString& consulta) {
        // Starting an attempt yields the state the redirect must carry. The text in consulta has
        // to be encoded already; "error=x" is appended after the state with "&", and an empty text
        // adds nothing.
        QString state = DeepLinkService::startAttempt();
        QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(DeepLinkService::port()));
        url.setQuery(QStringLiteral("state=") + state +
                     (consulta.isEmpty() ? QString() : QStringLiteral("&") + consulta));
        redirigirA(url);
    }
    void redirigirA(const QUrl& url) {
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> r(nam.get(QNetworkRequest(url)));
        // A failed assertion leaves this helper, not the calling test. The reply is declared after
        // its manager, so it is destroyed before it.
        ASSERT_TRUE(esperarHasta([&] { return r->isFinished(); }));
        procesarEventos(5);
    }
    static QString tenantsEnBase64(const QByteArray& json) {
        // Base64 may contain "+", "/" and "=", which have a meaning in a query; they travel as
        // %2B, %2F and %3D.
        return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(json.toBase64())));
    }

    FakeBackend backend;
    testing_support::SecureStoreSandbox sandbox;
    std::shared_ptr<StoreControlado> store = std::make_shared<StoreControlado>(sandbox.store);
    std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
    std::vector<std::chrono::milliseconds> esperasPedidas;
    QTemporaryDir carpeta;
    // Stays the last member: its initializer reads backend, store, sandbox, launcher and carpeta,
    // which must exist by then, and on destruction it goes before them.
    ScopedContainer c{
        ProviderContainerOptions{.retries = true,
                                 .retryDelay =
                                     [this](std::chrono::milliseconds espera) {
                                         // Keeps the delay the client asked for, then answers 1 ms
                                         // so that retries do not slow the tests.
                                         esperasPedidas.push_back(espera);
                                         return 1ms;
                                     }},
        conInicioAislado(testing_support::overridesDeSesion(backend.baseUrl(), store, sandbox.machineId, launcher),
                         carpeta.path())};
};

}  // namespace ingreso_test
