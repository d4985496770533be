// The update check against the fake backend: what it asks, that it never carries the session's token,
// that it never throws (and what it logs), and the opening of the download page.
#include "services/actualizacion_service.h"

#include "core/platform/fakes/fake_url_launcher.h"
#include "core/platform/platform_exception.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/registro_capturado.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::RegistroCapturado;

namespace {

const char* const kVersion =
    R"({"version": "1.5.0", "ultima_build": 4, "minima_build": null, "url_descarga": "https://descargas.example/x.exe"})";

// Fails inside its task, or before it has one.
class LauncherQueFalla : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl) override {
        throw PlatformException(QStringLiteral("url_launcher"), QStringLiteral("sin plug-in"));
        // Not reached, but this co_return makes the function a coroutine: the exception is then
        // stored in the task and comes out when the task is awaited.
        co_return true;
    }
};
class LauncherQueFallaAlLlamar : public UrlLauncher {
public:
    // With no co_ keyword in its body this is a plain function, so the exception leaves the call
    // itself and there is no task to await. A caller has to guard the call as well as the await.
    QCoro::Task<bool> launch(QUrl) override {
        throw PlatformException(QStringLiteral("url_launcher"), QStringLiteral("sin plug-in"));
    }
};

class ActualizacionServiceTest : public ::testing::Test {
protected:
    // The service made here is often a temporary. esperar runs the task to its end within the same
    // expression, so the service outlives it; a task kept for later would need its service kept
    // too.
    ActualizacionService servicio(const QString& url) { return ActualizacionService(url, {}, launcher); }

    FakeBackend backend;
    std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
};

TEST_F(ActualizacionServiceTest, AsksForThisProductWithoutAToken) {
    backend.on("GET", "/app-version", FakeResponse::json(200, Json::parse(kVersion)));
    const auto info = esperar(servicio(backend.baseUrl()).consultar());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ultimaBuild, 4);
    EXPECT_EQ(estadoActualizacion(info), EstadoActualizacion::disponible);

    const auto& pedido = backend.lastRequest();
    EXPECT_EQ(pedido.method, "GET");
    // Comparing the whole list fixes the values, their order and that no other parameter is sent.
    EXPECT_EQ(pedido.query,
              (QList<std::pair<QString, QString>>{{"producto", "veterinaria"}, {"plataforma", "windows"}}));
    EXPECT_EQ(pedido.header("Accept"), "application/json");
    EXPECT_FALSE(pedido.hasHeader("Authorization"));
}

TEST_F(ActualizacionServiceTest, NeverThrowsAndLogsWhatFailed) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        bool seRegistra;
    };
    // Each case must give nullopt. The third answer is well-formed JSON with status 200 and is
    // dropped for its http address without a log line; the other three write one line each.
    const Caso casos[] = {
        {"an error status", FakeResponse::json(500, Json{{"message", "caído"}}), true},
        {"a body that is not JSON", FakeResponse::text(200, "<html>portal</html>", "text/html"), true},
        {"an unsafe address", FakeResponse::json(200, Json::parse(R"({"version": "1", "ultima_build": 9,
                                                                      "url_descarga": "http://x.example/a"})")),
         false},
        {"no answer", FakeResponse::drop(), true},
    };
    for (const Caso& caso : casos) {
        backend.on("GET", "/app-version", caso.respuesta);
        // Made anew for each case and before the request, so that it holds only the lines of that
        // check.
        RegistroCapturado registro;
        EXPECT_EQ(esperar(servicio(backend.baseUrl()).consultar()), std::nullopt) << caso.nombre;
        if (!caso.seRegistra) {
            EXPECT_TRUE(registro.lineas().isEmpty()) << caso.nombre;
            continue;
        }
        ASSERT_EQ(registro.lineas().size(), 1) << caso.nombre;
        EXPECT_EQ(registro.niveles()[0], QtDebugMsg) << caso.nombre;
        EXPECT_TRUE(registro.lineas()[0].startsWith("No se pudo consultar la versión: ")) << caso.nombre;
        // Longer than the prefix alone, so some cause must be written after it.
        EXPECT_GT(registro.lineas()[0].size(), QStringLiteral("No se pudo consultar la versión: ").size());
    }
    // The backend's message is written, but only its beginning.
    backend.on("GET", "/app-version", FakeResponse::json(503, Json{{"message", std::string(5000, 'x')}}));
    {
        RegistroCapturado registro;
        EXPECT_EQ(esperar(servicio(backend.baseUrl()).consultar()), std::nullopt);
        ASSERT_EQ(registro.lineas().size(), 1);
        EXPECT_TRUE(registro.lineas()[0].contains("503: xxx"));
        // The message has 5000 characters and the whole line must stay under 400, so a long answer
        // cannot fill the log.
        EXPECT_LT(registro.lineas()[0].size(), 400);
    }
    // A closed port: refused at once.
    RegistroCapturado registro;
    EXPECT_EQ(esperar(servicio(FakeBackend::closedBaseUrl()).consultar()), std::nullopt);
    EXPECT_EQ(registro.lineas().size(), 1);
}

TEST_F(ActualizacionServiceTest, OpensTheDownloadPageAndAnswersWhetherItOpened) {
    const ActualizacionService s = servicio(backend.baseUrl());
    EXPECT_TRUE(esperar(s.abrirDescarga("https://descargas.example/x.exe")));
    EXPECT_EQ(launcher->launched, QList<QUrl>{QUrl("https://descargas.example/x.exe")});

    launcher->result = false;
    EXPECT_FALSE(esperar(s.abrirDescarga("https://descargas.example/x.exe")));

    // The launcher still answers false here, so the false results below would also come from an
    // address that was launched. The emptied list is what shows that none of the three reached it.
    launcher->launched.clear();
    for (const char* mala : {"", "https://exa mple.com/x", "http://[::1"})
        EXPECT_FALSE(esperar(s.abrirDescarga(mala))) << mala;
    EXPECT_TRUE(launcher->launched.isEmpty());

    for (const std::shared_ptr<UrlLauncher>& roto :
         {std::shared_ptr<UrlLauncher>(std::make_shared<LauncherQueFalla>()),
          std::shared_ptr<UrlLauncher>(std::make_shared<LauncherQueFallaAlLlamar>())}) {
        // Built by hand because servicio() passes the fake launcher. Both ways of failing must
        // come back as false, with no exception reaching the caller.
        const ActualizacionService sinPlugin(backend.baseUrl(), {}, roto);
        EXPECT_FALSE(esperar(sinPlugin.abrirDescarga("https://descargas.example/x.exe")));
    }
}

}  // namespace
