// The phone scan of the article form: the fake backend for the sessions, a sandboxed secure store and the
// realtime channel over FakePusherServer.
#include "screens/articulos/remote_scan_dialog.h"

#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/widgets/ui_fixture.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/base/realtime_providers.h"
#include "services/reverb_client.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_pusher_server.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

namespace {

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakePusherServer;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

const QString kToken = QStringLiteral("7|token-del-usuario");

class RemoteScanDialogTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        shell->resize(1280, 720);
        ui_test::mostrarActiva(shell.get());
        pusher.servirAutorizacion(backend, kToken);
        backend.on("POST", "/sesiones-pos", FakeResponse::json(201, Json{{"id", "s-1"}, {"pairing_token", "tok"}}));
    }
    void TearDown() override {
        shell.reset();
        procesarEventos(10);
    }
    void abrir() {
        dialogo = new RemoteScanDialog;
        resultado = ui_test::capturar(shell->dialogos()->mostrarPara<QString>(dialogo));
        procesarEventos();
    }
    void escanear(const char* codigo) {
        pusher.emitir(ReverbClient::canalDeSesion(QStringLiteral("s-1")), QStringLiteral("codigo.escaneado"),
                      Json{{"codigo", codigo}});
    }

    FakeBackend backend;
    FakePusherServer pusher;
    FakeTimerSource timers;
    testing_support::SecureStoreSandbox sandbox;
    ScopedContainer c{
        ProviderContainerOptions{.retries = false},
        {apiClientProvider.overrideWith([this](Ref&) { return std::make_unique<ApiClient>(backend.baseUrl()); }),
         secureStorageServiceProvider.overrideWithValue(sandbox.service()),
         temporizadoresProvider.overrideWith(
             [this](Ref&) { return std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {}); }),
         fabricaDeReverbClientProvider.overrideWithValue(FabricaDeReverbClient([this](TimerSource& t) {
             return std::make_unique<ReverbClient>(
                 RealtimeConfig(backend.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), t);
         }))}};
    std::unique_ptr<AppShell> shell = std::make_unique<AppShell>();
    QPointer<RemoteScanDialog> dialogo;
    std::shared_ptr<ui_test::Captura<std::optional<QString>>> resultado;
};

TEST_F(RemoteScanDialogTest, DevuelveSoloElPrimerCodigo) {
    esperar(sandbox.store->write(SecureStorageService::kAuthToken, kToken));
    abrir();
    ASSERT_TRUE(esperarHasta([this] { return dialogo && dialogo->pairingToken().has_value(); }));
    EXPECT_FALSE(dialogo->emparejado());
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-1"))));
    escanear("7790001");
    escanear("7791111");
    ASSERT_TRUE(esperarHasta([this] { return resultado->listo; }));
    EXPECT_EQ(resultado->valor, std::optional<QString>(QStringLiteral("7790001")));
}

TEST_F(RemoteScanDialogTest, SinSesionDelUsuarioMuestraElError) {
    abrir();
    ASSERT_TRUE(esperarHasta([this] { return dialogo->error().has_value(); }));
    EXPECT_EQ(*dialogo->error(), QStringLiteral("No pudimos iniciar el escaneo: Sesión no válida."));
    EXPECT_TRUE(backend.requestsTo("POST", "/sesiones-pos").isEmpty());
}

}  // namespace
