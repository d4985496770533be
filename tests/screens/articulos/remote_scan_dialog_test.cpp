// The phone scan of the article form: the fake backend for the sessions and the lookups, a sandboxed secure
// store and the realtime channel over FakePusherServer.
#include "screens/articulos/remote_scan_dialog.h"

#include "core/async/lanzar.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/realtime/reverb_client.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/qr_code.h"
#include "core/widgets/ui_fixture.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/base/realtime_providers.h"
#include "screens/articulos/articulo_form_screen.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_pusher_server.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace {

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakePusherServer;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

// Used on both sides: SetUp hands it to the fake channel authorization, and the tests store it as
// the user's auth token, so the two have to stay the same value.
const QString kToken = QStringLiteral("7|token-del-usuario");

// A phone that sends two codes at once, both before the dialog can close.
class ReverbDeDosCodigos final : public ReverbClient {
public:
    explicit ReverbDeDosCodigos(TimerSource& t) : ReverbClient(RealtimeConfig(), t) {}
    // There is no co_await between the two callbacks, so the event loop gets no turn in between:
    // the second code arrives while the first is still being handled, which a real socket could
    // not guarantee.
    QCoro::Task<void> conectarASesion(OnCodigo onCodigo, QString, QString) override {
        onCodigo(QStringLiteral("7790001"));
        onCodigo(QStringLiteral("7791111"));
        co_return;
    }
    QCoro::Task<void> desconectar() override {
        ++desconexiones;
        co_return;
    }
    // Static because the factory gives the client away in a unique_ptr and the test keeps no
    // pointer to it; the count also outlives the client. It carries over between tests, so a test
    // that reads it sets it to zero first.
    static inline int desconexiones = 0;
};

// A test fills the secure store, calls abrir(), waits for the dialog's state or the channel
// subscription, and only then emits codes; the dialog's outcome is read from resultado.
class RemoteScanDialogTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        shell->resize(1280, 720);
        ui_test::mostrarActiva(shell.get());
        pusher.servirAutorizacion(backend, kToken);
        // The default new session. Its values come back in the expectations: "s-1" names the
        // channel and the stored id, "tok" ends up in the QR text.
        backend.on("POST", "/sesiones-pos", FakeResponse::json(201, Json{{"id", "s-1"}, {"pairing_token", "tok"}}));
    }
    void guardar(const QString& clave, const QString& valor) { esperar(sandbox.store->write(clave, valor)); }
    std::optional<QString> guardado(const QString& clave) { return esperar(sandbox.store->read(clave)); }
    // A stored pairing (another day's phone) and what the backend says to it.
    void conSesionGuardada(FakeResponse parear) {
        // The user's token is needed as well as the pairing: without it the dialog stops at an
        // error before asking the backend for a session.
        guardar(SecureStorageService::kAuthToken, kToken);
        guardar(SecureStorageService::kSesionPosId, QStringLiteral("s-7"));
        guardar(SecureStorageService::kSesionPosPairingToken, QStringLiteral("tok-7"));
        backend.on("POST", "/sesiones-pos/parear", std::move(parear));
    }
    // A name that is not found counts as not visible, so a false result covers both a hidden
    // widget and an absent one. A true result also needs every ancestor shown, which is why SetUp
    // shows the shell.
    bool visible(const char* nombre) const {
        auto* w = dialogo->findChild<QWidget*>(QString::fromLatin1(nombre));
        return w && w->isVisible();
    }
    QString qr() const { return dialogo->findChild<QrWidget*>(QStringLiteral("qr"))->texto(); }
    void TearDown() override {
        // The shell goes first, while the container and the fakes are still alive, and the event
        // loop then runs so that work left pending by the closing widgets can finish against them.
        shell.reset();
        procesarEventos(10);
    }
    // Returns without waiting for a session: the dialog is still starting, so callers poll with
    // esperarHasta before checking its state.
    void abrir() {
        dialogo = new RemoteScanDialog;
        resultado = ui_test::capturar(shell->dialogos()->mostrarPara<QString>(dialogo));
        procesarEventos();
    }
    // Channel events are not replayed to late subscribers, so wait for esperarSuscripcion on the
    // same session before calling this. The default session is the one SetUp serves.
    void escanear(const char* codigo, const char* sesion = "s-1") {
        pusher.emitir(ReverbClient::canalDeSesion(QString::fromLatin1(sesion)), QStringLiteral("codigo.escaneado"),
                      Json{{"codigo", codigo}});
    }

    FakeBackend backend;
    FakePusherServer pusher;
    FakeTimerSource timers;
    testing_support::SecureStoreSandbox sandbox;
    // Declared after the fakes because its overrides use them: sandbox.service() is read while the
    // container is built, and reverse destruction order takes the container down before the fakes.
    // The shared_ptr around timers has a deleter that does nothing, since the fixture owns that
    // object.
    ScopedContainer c{
        ProviderContainerOptions{.retries = false},
        {apiClientProvider.overrideWith([this](Ref&) { return std::make_unique<ApiClient>(backend.baseUrl()); }),
         secureStorageServiceProvider.overrideWithValue(sandbox.service()),
         temporizadoresProvider.overrideWith(
             [this](Ref&) { return std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {}); }),
         fabricaDeReverbClientProvider.overrideWithValue(
             FabricaDeReverbClient([this](TimerSource& t) -> std::unique_ptr<ReverbClient> {
                 // Read when a client is made, not when the container is built, so a test can
                 // still set the flag as long as it does so before opening the dialog.
                 if (dosCodigosJuntos) return std::make_unique<ReverbDeDosCodigos>(t);
                 // The real client, pointed at the local fake server's port, so subscriptions and
                 // events cross an actual connection.
                 return std::make_unique<ReverbClient>(
                     RealtimeConfig(backend.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), t);
             }))}};
    bool dosCodigosJuntos = false;
    std::unique_ptr<AppShell> shell = std::make_unique<AppShell>();
    // Becomes null once the dialog is destroyed, hence the null check in most of the waits.
    QPointer<RemoteScanDialog> dialogo;
    std::shared_ptr<ui_test::Captura<std::optional<QString>>> resultado;
};

TEST_F(RemoteScanDialogTest, DevuelveSoloElPrimerCodigo) {
    esperar(sandbox.store->write(SecureStorageService::kAuthToken, kToken));
    abrir();
    ASSERT_TRUE(esperarHasta([this] { return dialogo && dialogo->pairingToken().has_value(); }));
    EXPECT_FALSE(dialogo->emparejado());
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-1"))));
    // Both codes are sent back to back; the result must hold the first one, not the latest.
    escanear("7790001");
    escanear("7791111");
    ASSERT_TRUE(esperarHasta([this] { return resultado->listo; }));
    EXPECT_EQ(resultado->valor, std::optional<QString>(QStringLiteral("7790001")));
}

TEST_F(RemoteScanDialogTest, SinSesionDelUsuarioMuestraElError) {
    abrir();
    ASSERT_TRUE(esperarHasta([this] { return dialogo->error().has_value(); }));
    EXPECT_EQ(*dialogo->error(), QStringLiteral("No pudimos iniciar el escaneo: Sesión no válida."));
    // The missing token is noticed before any request: the backend never sees an attempt to create
    // a session.
    EXPECT_TRUE(backend.requestsTo("POST", "/sesiones-pos").isEmpty());
}

// The backend no longer knows the stored pairing: it is replaced without a word by a new session and its QR code.
TEST_F(RemoteScanDialogTest, UnaSesionGuardadaRechazadaSeReemplazaPorUnaNueva) {
    conSesionGuardada(FakeResponse::json(422, Json{{"message", "Token vencido"}}));
    abrir();
    ASSERT_TRUE(esperarHasta([this] { return dialogo && dialogo->pairingToken().has_value(); }));
    // value(0) gives a default request when none was made, so the comparison fails instead of
    // reading out of range. The body carries the stored token alone, without the session id.
    EXPECT_EQ(backend.requestsTo("POST", "/sesiones-pos/parear").value(0).json(), (Json{{"pairing_token", "tok-7"}}));
    EXPECT_EQ(backend.requestsTo("POST", "/sesiones-pos").size(), 1);
    EXPECT_FALSE(dialogo->emparejado());
    EXPECT_EQ(dialogo->error(), std::nullopt);
    EXPECT_TRUE(visible("vistaNueva"));
    EXPECT_FALSE(visible("vistaEmparejado"));
    EXPECT_FALSE(visible("errorEscaneo"));
    // The QR text is a fixed prefix plus the pairing token, here "quimra-pos:" and "tok".
    EXPECT_EQ(qr(), QStringLiteral("quimra-pos:tok"));
    // Both stored keys are overwritten, "s-7" by "s-1" and "tok-7" by "tok", so the next opening
    // would not try the rejected pairing again.
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-1"));
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosPairingToken), QStringLiteral("tok"));
    // The new session's channel is the one listened to.
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-1"))));
    escanear("7790001");
    ASSERT_TRUE(esperarHasta([this] { return resultado->listo; }));
    EXPECT_EQ(resultado->valor, std::optional<QString>(QStringLiteral("7790001")));
}

// "Usar otro celular": the stored pairing goes, the old channel closes, and a new session shows its QR code; the
// codes of the new session are the ones taken.
TEST_F(RemoteScanDialogTest, UsarOtroCelularBorraLaSesionDesconectaYEmpiezaOtra) {
    conSesionGuardada(FakeResponse::json(200, Json{{"id", "s-7"}}));
    abrir();
    ASSERT_TRUE(esperarHasta([this] { return dialogo && dialogo->pairingToken().has_value(); }));
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-7"))));
    EXPECT_TRUE(dialogo->emparejado());
    EXPECT_TRUE(visible("vistaEmparejado"));
    EXPECT_TRUE(visible("usarOtroCelular"));
    EXPECT_FALSE(visible("vistaNueva"));
    // An accepted pairing is reused as it is; no new session is created until the user asks for
    // another phone.
    EXPECT_TRUE(backend.requestsTo("POST", "/sesiones-pos").isEmpty());

    QTest::mouseClick(dialogo->findChild<QPushButton*>(QStringLiteral("usarOtroCelular")), Qt::LeftButton);
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-1"))));
    // Polled because the server learns of the close through the socket, possibly after the new
    // subscription is already in place.
    ASSERT_TRUE(esperarHasta([this] { return pusher.conexionesAbiertas() == 1; }));  // the old connection is closed
    EXPECT_EQ(backend.requestsTo("POST", "/sesiones-pos").size(), 1);
    EXPECT_EQ(backend.requestsTo("POST", "/sesiones-pos/parear").size(), 1);  // nothing stored: no pairing again
    EXPECT_FALSE(dialogo->emparejado());
    EXPECT_EQ(dialogo->error(), std::nullopt);
    EXPECT_TRUE(visible("vistaNueva"));
    EXPECT_FALSE(visible("vistaEmparejado"));
    EXPECT_EQ(qr(), QStringLiteral("quimra-pos:tok"));
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-1"));
    // Changing phones keeps the dialog open; only a code or a cancel completes it in these tests.
    EXPECT_FALSE(resultado->listo);

    escanear("7790002");
    ASSERT_TRUE(esperarHasta([this] { return resultado->listo; }));
    EXPECT_EQ(resultado->valor, std::optional<QString>(QStringLiteral("7790002")));
}

// Closing the dialog lets its connection go and keeps the pairing for the next opening.
TEST_F(RemoteScanDialogTest, CancelarDesconectaYConservaLaSesion) {
    guardar(SecureStorageService::kAuthToken, kToken);
    abrir();
    ASSERT_TRUE(esperarHasta([this] { return dialogo && dialogo->pairingToken().has_value(); }));
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-1"))));
    QTest::mouseClick(dialogo->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([this] { return resultado->listo; }));
    // An empty optional is what tells a cancelled scan from a scanned code.
    EXPECT_EQ(resultado->valor, std::nullopt);
    EXPECT_TRUE(esperarHasta([this] { return pusher.conexionesAbiertas() == 0; }));
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-1"));
}

// The form's phone scan: of two codes that arrive together, the first fills the barcode and is looked up once.
TEST_F(RemoteScanDialogTest, ElFormularioTomaElPrimerCodigoYLoBuscaUnaVez) {
    guardar(SecureStorageService::kAuthToken, kToken);
    Json sugerencia = Json::object();
    sugerencia["origen"] = "catalogo";
    sugerencia["sugerencia"] = Json{{"descripcion", "Pipeta antipulgas"}};
    backend.on("GET", "/articulos/buscar-codigo/7790001", FakeResponse::json(200, sugerencia));
    // The second code has a valid answer too, so a mistaken lookup would go through and show up in
    // the request check below.
    backend.on("GET", "/articulos/buscar-codigo/7791111", FakeResponse::json(200, sugerencia));
    dosCodigosJuntos = true;
    ReverbDeDosCodigos::desconexiones = 0;
    auto* form = new ArticuloFormScreen();
    // Launched instead of awaited, so the test can go on working with the form while it is on
    // screen.
    lanzar(shell->navegador()->push(form), QStringLiteral("prueba"));
    procesarEventos();

    auto* escanearBoton = form->findChild<QAbstractButton*>(QStringLiteral("escanear"));
    ASSERT_NE(escanearBoton, nullptr);
    EXPECT_EQ(escanearBoton->toolTip(), QStringLiteral("Escanear con el celular"));
    QTest::mouseClick(escanearBoton, Qt::LeftButton);
    // The first two conditions can already hold before the scan has started, so the wait also
    // demands that the lookup request was sent.
    ASSERT_TRUE(esperarHasta([&] {
        return !shell->dialogos()->abiertos() && !form->buscando() &&
               !backend.requestsTo("GET", "/articulos/buscar-codigo/7790001").isEmpty();
    }));
    // Leaves time for a late second lookup to appear; otherwise the check that none was made could
    // pass too early.
    procesarEventos(100);
    EXPECT_EQ(form->codigoBarras()->text(), QStringLiteral("7790001"));
    EXPECT_EQ(form->descripcion()->text(), QStringLiteral("Pipeta antipulgas"));
    EXPECT_EQ(backend.requestsTo("GET", "/articulos/buscar-codigo/7790001").size(), 1);
    EXPECT_TRUE(backend.requestsTo("GET", "/articulos/buscar-codigo/7791111").isEmpty());
    // Two codes arrived, yet the single client is disconnected exactly once.
    EXPECT_EQ(ReverbDeDosCodigos::desconexiones, 1);
}

}  // namespace
