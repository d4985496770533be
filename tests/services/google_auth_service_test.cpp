// GoogleAuthService: the browser page of an attempt and how its "state" reaches the listener.
#include "services/google_auth_service.h"

#include "core/platform/fakes/fake_url_launcher.h"
#include "core/platform/platform_exception.h"
#include "services/deep_link_service.h"
#include "sesion/google_auth_providers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>

using testing_support::esperar;
using testing_support::esperarHasta;

namespace {

// Signs in through GoogleAuthService against the real DeepLinkService listener, while a fake
// launcher records the page that a browser would have opened. The tests take the state from the
// recorded URL, play the browser's part with a plain local HTTP request, and check both the page
// answered and the tokens handed to the callback. The listener's state is static, so the fixture
// resets it before and after each of its tests. A launcher that throws covers the failure path,
// and the provider test checks the page address alone.
class LauncherQueFalla : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl) override {
        ++llamadas;
        throw PlatformException(QStringLiteral("MissingPluginException"), QStringLiteral("sin plug-in"));
        // Not reached, but a co_return makes this function a coroutine: the exception then travels
        // in the task and surfaces where it is awaited, not out of the call to launch().
        co_return false;
    }
    int llamadas = 0;
};

// The page the listener answers to `destino` (its <h1>).
QString tituloDe(const QByteArray& destino) {
    QTcpSocket socket;
    QByteArray recibido;
    QObject::connect(&socket, &QIODevice::readyRead, [&] { recibido += socket.readAll(); });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), DeepLinkService::port());
    esperarHasta([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    socket.write("GET " + destino + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The listener closing the connection marks the end of the answer, so the page is searched
    // only after that.
    esperarHasta([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    recibido += socket.readAll();
    // The 4 skips the tag itself: "<h1>Listo</h1>" gives "Listo".
    const qsizetype desde = recibido.indexOf("<h1>") + 4;
    return QString::fromUtf8(recibido.mid(desde, recibido.indexOf("</h1>") - desde));
}

class GoogleSignIn : public ::testing::Test {
protected:
    void SetUp() override {
        DeepLinkService::reset();
        ASSERT_TRUE(DeepLinkService::initialize(0));
        // The callback writes into this fixture, so the service must be reset before the fixture
        // is destroyed, as TearDown does.
        DeepLinkService::instalarCallbacks(this, {[this](const QString& t) { tokens << t; }, {}, {}});
    }
    void TearDown() override { DeepLinkService::reset(); }

    std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
    QStringList tokens;
};

TEST_F(GoogleSignIn, abreLaPaginaDelBackendConProductoYElStateQueElListenerAcepta) {
    // The base address ends in a slash on purpose: the path expected below has no doubled slash.
    GoogleAuthService service(QStringLiteral("https://api.morvantel.example/api/"), launcher);
    esperar(service.signInDesktop());

    ASSERT_EQ(launcher->launched.size(), 1);
    const QUrl url = launcher->launched[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("api.morvantel.example"));
    EXPECT_EQ(url.path(), QStringLiteral("/api/auth/google/redirect"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("producto")), QStringLiteral("veterinaria"));
    const QString state = query.queryItemValue(QStringLiteral("state"));
    EXPECT_EQ(state.size(), 43);
    EXPECT_TRUE(DeepLinkService::attemptInProgress());

    EXPECT_EQ(tituloDe("/?state=" + state.toLatin1() + "&token=tok"), QStringLiteral("Listo"));
    // The page can be answered before the token reaches the callback, hence the wait.
    EXPECT_TRUE(esperarHasta([&] { return !tokens.isEmpty(); }));
    EXPECT_EQ(tokens, QStringList{QStringLiteral("tok")});
}

TEST_F(GoogleSignIn, unNuevoIngresoReemplazaAlAnterior) {
    GoogleAuthService service(QStringLiteral("http://127.0.0.1:9/api"), launcher);
    esperar(service.signInDesktop());
    esperar(service.signInDesktop());
    ASSERT_EQ(launcher->launched.size(), 2);
    const QString primero = QUrlQuery(launcher->launched[0]).queryItemValue(QStringLiteral("state"));
    const QString segundo = QUrlQuery(launcher->launched[1]).queryItemValue(QStringLiteral("state"));
    ASSERT_NE(primero, segundo);

    // The replaced state is refused without using up the current attempt, which the next request
    // still completes.
    EXPECT_EQ(tituloDe("/?state=" + primero.toLatin1() + "&token=viejo"), QStringLiteral("No se pudo ingresar"));
    EXPECT_EQ(tituloDe("/?state=" + segundo.toLatin1() + "&token=nuevo"), QStringLiteral("Listo"));
    EXPECT_TRUE(esperarHasta([&] { return !tokens.isEmpty(); }));
    EXPECT_EQ(tokens, QStringList{QStringLiteral("nuevo")});
}

TEST_F(GoogleSignIn, noAbrirElNavegadorNoEsUnError) {
    // Opening can fail in two ways: the launcher throws, as here, or it answers false, as further
    // down. Neither may reach the caller as an exception.
    auto falla = std::make_shared<LauncherQueFalla>();
    GoogleAuthService conFalla(QStringLiteral("http://127.0.0.1:9/api"), falla);
    EXPECT_NO_THROW(esperar(conFalla.signInDesktop()));
    EXPECT_EQ(falla->llamadas, 1);

    launcher->result = false;
    GoogleAuthService rechazado(QStringLiteral("http://127.0.0.1:9/api"), launcher);
    EXPECT_NO_THROW(esperar(rechazado.signInDesktop()));
    // The attempt stays in progress: the browser may still have opened.
    EXPECT_TRUE(DeepLinkService::attemptInProgress());
}

TEST(GoogleAuthServiceProvider, usaLaDireccionDelClienteCompartido) {
    ScopedContainer contenedor({.retries = false}, {apiClientProvider.overrideWithValue(std::make_shared<ApiClient>(
                                                       QStringLiteral("http://127.0.0.1:4567/otra/api")))});
    const QUrl url = contenedor->read(googleAuthServiceProvider).paginaDeIngreso(QStringLiteral("abc-_"));
    // The path of the base address is kept, and "-" and "_" in the state go through unescaped.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              QStringLiteral("http://127.0.0.1:4567/otra/api/auth/google/redirect?producto=veterinaria&state=abc-_"));
}

}  // namespace
