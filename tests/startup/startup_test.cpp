/*
 * Starts the application inside the test process with a temporary ".env" and a local port, then
 * checks what the start leaves behind: the root widget, the deep link listener and the current
 * provider container. The widget and the listener outlive a single test, so the fixture clears
 * both before and after each one. The shutdown case destroys an engine while a write is pending,
 * then starts again in the same process. The parser of the ".env" file is tested directly, without
 * the fixture.
 */
#include "startup/startup.h"

#include "support/async_test.h"
#include "core/async/en_vuelo.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/state/state.h"
#include "screens/splash/splash_screen.h"
#include "services/deep_link_service.h"

#include <engine/engine.h>
#include <engine/run_app.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

using testing_support::esperar;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DeepLinkService::reset();
        delete engine::rootWidget();
    }
    void TearDown() override {
        DeepLinkService::reset();
        delete engine::rootWidget();
    }
    // The file is flushed and closed when f goes out of scope, so the returned path is ready to
    // read. A second call in the same test replaces the contents.
    QString env(const QByteArray& contenido) {
        const QString ruta = dir.filePath(QStringLiteral(".env"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        return ruta;
    }
    static quint16 puertoLibre() {
        // Port 0 lets the system choose a free one. The server closes on return, which releases
        // that number for the start to use.
        QTcpServer s;
        EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        return s.serverPort();
    }
    static AppShell* raiz() { return qobject_cast<AppShell*>(engine::rootWidget()); }

    QTemporaryDir dir;
};

TEST_F(StartupTest, UnaLineaSinClavesUsadasArrancaEnLaPortada) {
    esperar(startup::iniciar({env("APP_NAME=Morvantel\n"), puertoLibre()}));
    AppShell* shell = raiz();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->windowTitle(), QStringLiteral("Morvantel"));
    ASSERT_NE(shell->navegador()->top(), nullptr);
    EXPECT_NE(qobject_cast<SplashScreen*>(shell->navegador()->top()), nullptr);
    EXPECT_TRUE(DeepLinkService::isListening());
}

TEST_F(StartupTest, EnvVacioOAusenteDetieneElInicioSinPagina) {
    // One file exists with no content and the other path is never created. Both must throw before
    // a page or a listener exists.
    for (const QString& ruta : {env(""), dir.filePath(QStringLiteral("no-existe.env"))}) {
        EXPECT_THROW(esperar(startup::iniciar({ruta, puertoLibre()})), startup::EnvInvalido) << ruta.toStdString();
        EXPECT_EQ(engine::rootWidget(), nullptr);
        EXPECT_FALSE(DeepLinkService::isListening());
    }
}

TEST_F(StartupTest, PuertoDelIngresoConGoogleOcupadoNoImpideLaPortada) {
    // Taken on both loopback addresses (on [::1] only where this machine has it).
    QTcpServer ocupado;
    QTcpServer ocupado6;
    // The system picks a port on IPv4, and the same number is then tried on IPv6. Only "address in
    // use" there calls for another round; success or a different error, such as no IPv6, ends the
    // search.
    for (int vez = 0; vez < 20; ++vez) {
        // A server that is already listening can't listen again, so the port of the previous round
        // is released first.
        ocupado.close();
        ASSERT_TRUE(ocupado.listen(QHostAddress::LocalHost, 0));
        if (ocupado6.listen(QHostAddress::LocalHostIPv6, ocupado.serverPort()) ||
            ocupado6.serverError() != QAbstractSocket::AddressInUseError)
            break;
    }
    esperar(startup::iniciar({env("X=1"), ocupado.serverPort()}));
    EXPECT_FALSE(DeepLinkService::isListening());
    ASSERT_NE(raiz(), nullptr);
    EXPECT_NE(qobject_cast<SplashScreen*>(raiz()->navegador()->top()), nullptr);
}

TEST_F(StartupTest, AlDetenerseElMotorLaAplicacionCierraUnaVezTrasSusEscriturasEnVuelo) {
    esperar(startup::iniciar({env("APP_NAME=Morvantel\n"), puertoLibre()}));
    ASSERT_NE(ProviderContainer::currentOrNull(), nullptr);
    // A write in flight, answered a moment later.
    auto escritura = std::make_shared<std::optional<EnVuelo>>(std::in_place);
    // Destroying the EnVuelo ends the write. The lambda shares ownership, and the timer needs an
    // event loop running while the engine stops.
    QTimer::singleShot(300, [escritura] { escritura->reset(); });
    // Becomes null by itself when the widget is destroyed, so it can be checked after the engine
    // is gone.
    QPointer<QWidget> interfaz;
    {
        engine::Engine motor(QSize(320, 200));  // adopts the root, as the host's engine does
        interfaz = engine::rootWidget();
        ASSERT_NE(interfaz, nullptr);
    }  // the host stops the engine: on Windows the main loop never ends
    EXPECT_FALSE(escritura->has_value());
    EXPECT_EQ(EnVuelo::activos(), 0);
    EXPECT_TRUE(interfaz.isNull());
    EXPECT_EQ(ProviderContainer::currentOrNull(), nullptr);

    // The end of the main loop after it closes nothing a second time; a new start has a container of its own.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    // Leaving exec emits aboutToQuit, so anything tied to the end of the loop runs here, after the
    // close has already happened.
    QCoreApplication::exec();
    esperar(startup::iniciar({env("APP_NAME=Morvantel\n"), puertoLibre()}));
    EXPECT_NE(ProviderContainer::currentOrNull(), nullptr);
    ASSERT_NE(raiz(), nullptr);
}

TEST(CargarEnv, LeeLineasClaveValor) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral(".env"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four lines give two entries: the comment and the line without "=" are skipped, "export" is
    // dropped from A, and B loses its spaces and quotes.
    f.write("# comentario\nexport A=1\nB = \"dos\"\nsin_igual\n");
    f.close();
    const auto tabla = startup::cargarEnv(ruta);
    EXPECT_EQ(tabla.value(QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(tabla.value(QStringLiteral("B")), QStringLiteral("dos"));
    EXPECT_EQ(tabla.size(), 2);
}

}  // namespace
