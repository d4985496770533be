// The phone-pairing dialog in a real window: the fake backend for the sessions and the lookups, a sandboxed
// secure store, and the realtime channel over FakePusherServer.
#include "screens/pos/pairing_dialog.h"

#include "controllers/cart_controller.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_audio_player.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/widgets/qr_code.h"
#include "core/widgets/ui_fixture.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/base/realtime_providers.h"
#include "screens/comun/emparejamiento_dialog.h"
#include "sesion/auth_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_pusher_server.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakePusherServer;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using namespace std::chrono_literals;

// Both the stored credential and the one the fake realtime server expects, so the channel is
// authorised only if the dialog reads it from the store.
const QString kToken = QStringLiteral("7|token-del-usuario");
const QString kEvento = QStringLiteral("codigo.escaneado");

Json articuloJson(const char* id, const char* descripcion) {
    Json a = Json::object();
    a["id"] = id;
    a["descripcion"] = descripcion;
    a["precio_costo"] = 1000;
    a["precio_venta"] = 2500;
    return a;
}

// The answer to a new session. The id names the realtime channel and is what the dialog stores;
// the token is what the QR code carries.
Json sesion(const char* id, const char* token) { return Json{{"id", id}, {"pairing_token", token}}; }

// The members are declared in the order they depend on each other. The container's overrides point
// at the backend, the server, the timers and the store, so it comes after them and is destroyed
// before them; the shell, which holds the dialogs, comes last.
class PairingDialogTest : public ui_test::UiTest {
protected:
    // Starts from a signed-in user with no stored session. The four codes cover the four results
    // of a lookup: an article of the business, a suggestion from the catalogue, a 404 and a lost
    // connection.
    void SetUp() override {
        shell->resize(1280, 720);
        ui_test::mostrarActiva(shell.get());
        pusher.servirAutorizacion(backend, kToken);
        guardar(SecureStorageService::kAuthToken, kToken);
        backend.on("POST", "/sesiones-pos", FakeResponse::json(201, sesion("s-1", "tok-nuevo")));
        Json propio = Json::object();
        propio["origen"] = "comercio";
        propio["articulo"] = articuloJson("a1", "Alimento balanceado 15 kg");
        backend.on("GET", "/articulos/buscar-codigo/7790001", FakeResponse::json(200, propio));
        Json sugerencia = Json::object();
        sugerencia["origen"] = "catalogo";
        sugerencia["sugerencia"] = Json{{"descripcion", "Pipeta antipulgas"}};
        backend.on("GET", "/articulos/buscar-codigo/7791111", FakeResponse::json(200, sugerencia));
        backend.on("GET", "/articulos/buscar-codigo/000", FakeResponse::json(404, Json{{"message", "No encontrado"}}));
        backend.on("GET", "/articulos/buscar-codigo/caido", FakeResponse::drop());
    }
    void TearDown() override {
        // The shell goes first, while the backend, the server and the store still exist, and the
        // events that follow let its pending work finish.
        shell.reset();
        procesarEventos(10);
    }

    // These two run the store's asynchronous calls to their end, so a test can write and read in
    // plain order. guardado is empty when the key is not there.
    void guardar(const QString& clave, const QString& valor) { esperar(sandbox.store->write(clave, valor)); }
    std::optional<QString> guardado(const QString& clave) { return esperar(sandbox.store->read(clave)); }

    void abrir() {
        // Handed to the dialog host, which shows and closes it. The test keeps only a QPointer,
        // which becomes null if the dialog is destroyed, and the captured result, whose listo
        // tells that the dialog has closed.
        dialogo = new PairingDialog;
        resultado = ui_test::capturar(shell->dialogos()->mostrar(dialogo));
        procesarEventos();
    }
    // Opened, its view shown and its channel subscribed.
    void abrirConectado(const QString& sesionId) {
        abrir();
        ASSERT_TRUE(esperarHasta([this] { return dialogo->pairingToken().has_value(); }));
        // An event sent before the subscription would find nobody listening, so a test that scans
        // must get past this point first.
        ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(sesionId)));
    }
    // Plays the part of the phone: the code arrives as an event on the channel of that session.
    void escanear(const QString& sesionId, const char* codigo) {
        pusher.emitir(ReverbClient::canalDeSesion(sesionId), kEvento, Json{{"codigo", codigo}});
    }
    // A widget that is missing and one that is hidden both count as not visible, so a false result
    // does not tell which of the two it was.
    bool visible(const char* nombre) const {
        auto* w = dialogo->findChild<QWidget*>(QString::fromLatin1(nombre));
        return w && w->isVisible();
    }
    // One text per line of the cart, such as "a1 x2" for two units of article a1.
    QStringList lineasDelCarrito() {
        QStringList r;
        for (const CartItem& i : c->read(cartProvider))
            r << i.articulo.id + QStringLiteral(" x") + QString::number(i.cantidad);
        return r;
    }

    FakeBackend backend;
    FakePusherServer pusher;
    FakeTimerSource timers;
    testing_support::SecureStoreSandbox sandbox;
    std::shared_ptr<FakeAudioPlayer> sonido = std::make_shared<FakeAudioPlayer>();
    // Everything outside the dialog is replaced here. Retries are off so that a failure stays a
    // failure. The timers are a member of the fixture, so the shared pointer over them has a
    // deleter that does nothing; a normal one would delete an object it does not own.
    ScopedContainer c{
        ProviderContainerOptions{.retries = false},
        {apiClientProvider.overrideWith([this](Ref&) { return std::make_unique<ApiClient>(backend.baseUrl()); }),
         secureStorageServiceProvider.overrideWithValue(sandbox.service()),
         temporizadoresProvider.overrideWith(
             [this](Ref&) { return std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {}); }),
         cartProvider.overrideWith([this] { return std::make_shared<CartNotifier>(sonido); }),
         fabricaDeReverbClientProvider.overrideWithValue(FabricaDeReverbClient([this](TimerSource& t) {
             // The real client, pointed at the port of the local server and given the fake timers,
             // so its waits before connecting again pass only when a test advances them.
             return std::make_unique<ReverbClient>(
                 RealtimeConfig(backend.baseUrl(), FakePusherServer::kAppKey).conPuerto(pusher.port()), t);
         }))}};
    std::unique_ptr<AppShell> shell = std::make_unique<AppShell>();
    QPointer<PairingDialog> dialogo;
    std::shared_ptr<ui_test::Captura<DialogHost::Result>> resultado;
};

TEST(EmparejamientoPayload, EsElPrefijoSeguidoDelTokenSinNadaMas) {
    EXPECT_EQ(payloadDeEmparejamiento(QStringLiteral("aB3-x_9")), QStringLiteral("quimra-pos:aB3-x_9"));
    // A space, a slash and an ñ go through as they are: the payload is not URL-encoded.
    EXPECT_EQ(payloadDeEmparejamiento(QStringLiteral("t k/ñ")), QStringLiteral("quimra-pos:t k/ñ"));
}

TEST_F(PairingDialogTest, LaPrimeraAperturaCreaLaSesionLaGuardaYMuestraElQr) {
    abrirConectado(QStringLiteral("s-1"));
    // With nothing stored there is no token to offer for pairing, so the dialog goes straight to
    // creating a session and saves both its id and its token.
    EXPECT_EQ(backend.requestsTo("POST", "/sesiones-pos").size(), 1);
    EXPECT_TRUE(backend.requestsTo("POST", "/sesiones-pos/parear").isEmpty());
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-1"));
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosPairingToken), QStringLiteral("tok-nuevo"));

    EXPECT_TRUE(visible("vistaNueva"));
    EXPECT_FALSE(visible("vistaEmparejado"));
    EXPECT_FALSE(visible("usarOtroCelular"));
    auto* qr = dialogo->findChild<QrWidget*>(QStringLiteral("qr"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->texto(), QStringLiteral("quimra-pos:tok-nuevo"));
    EXPECT_FALSE(qr->matriz().vacia());
    EXPECT_EQ(qr->size(), QSize(220, 220));
    // The channel's authorisation carried the user's token.
    const auto auth = backend.requestsTo("POST", "/broadcasting/auth");
    ASSERT_FALSE(auth.isEmpty());
    EXPECT_EQ(auth[0].header("Authorization"), QByteArray("Bearer ") + kToken.toUtf8());
}

TEST_F(PairingDialogTest, UnaSesionGuardadaQueElBackendAceptaMuestraElCelularYaEmparejado) {
    guardar(SecureStorageService::kSesionPosId, QStringLiteral("s-7"));
    guardar(SecureStorageService::kSesionPosPairingToken, QStringLiteral("tok-7"));
    // The answer names another id on purpose. The dialog must go on with the stored one, both for
    // the channel and in the store.
    backend.on("POST", "/sesiones-pos/parear", FakeResponse::json(200, Json{{"id", "otra"}}));
    abrirConectado(QStringLiteral("s-7"));  // the stored id, not the answer's
    EXPECT_EQ(backend.requestsTo("POST", "/sesiones-pos/parear").value(0).json(), (Json{{"pairing_token", "tok-7"}}));
    // An accepted token means no new session and no QR code; the dialog offers a change of phone
    // instead.
    EXPECT_TRUE(backend.requestsTo("POST", "/sesiones-pos").isEmpty());
    EXPECT_TRUE(dialogo->emparejado());
    EXPECT_TRUE(visible("vistaEmparejado"));
    EXPECT_TRUE(visible("usarOtroCelular"));
    EXPECT_FALSE(visible("qr"));
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-7"));
}

TEST_F(PairingDialogTest, UnaSesionGuardadaRechazadaSeReemplazaSinAviso) {
    guardar(SecureStorageService::kSesionPosId, QStringLiteral("s-7"));
    guardar(SecureStorageService::kSesionPosPairingToken, QStringLiteral("tok-viejo"));
    // The refusal leads to a new session from POST /sesiones-pos, whose id and token replace the
    // two stored values. The user sees only a fresh QR code, as error() stays empty.
    backend.on("POST", "/sesiones-pos/parear", FakeResponse::json(422, Json{{"message", "Token vencido"}}));
    abrirConectado(QStringLiteral("s-1"));
    EXPECT_FALSE(dialogo->emparejado());
    EXPECT_EQ(dialogo->error(), std::nullopt);
    EXPECT_TRUE(visible("qr"));
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-1"));
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosPairingToken), QStringLiteral("tok-nuevo"));
}

TEST_F(PairingDialogTest, CadaCodigoSeBuscaYSuArticuloVaAlCarrito) {
    abrirConectado(QStringLiteral("s-1"));
    EXPECT_FALSE(visible("registro"));
    for (const char* codigo : {"7790001", "7790001", "000", "7791111", "caido"}) {
        // Each scan waits for its own line before the next is sent. The lookups are asynchronous,
        // and without this the order of the log would depend on which answer came first.
        const int antes = int(dialogo->registro().size());
        escanear(QStringLiteral("s-1"), codigo);
        ASSERT_TRUE(esperarHasta([&] { return dialogo->registro().size() == antes + 1; })) << codigo;
    }
    // The newest line is on top, so the list reads backwards from the order of the scans. A
    // catalogue suggestion gets the same text as an unknown code, because the business does not
    // have the article yet; a lost connection is reported differently.
    EXPECT_EQ(dialogo->registro(), (QStringList{QStringLiteral("✗ caido — error al buscar"),
                                                QStringLiteral("✗ 7791111 — no encontrado, cargalo primero"),
                                                QStringLiteral("✗ 000 — no encontrado, cargalo primero"),
                                                QStringLiteral("✓ Alimento balanceado 15 kg"),
                                                QStringLiteral("✓ Alimento balanceado 15 kg")}));
    // Two scans of one code give one line of two units, and the sound is played for these two
    // alone, not for the three that failed.
    EXPECT_EQ(lineasDelCarrito(), QStringList{QStringLiteral("a1 x2")});
    EXPECT_EQ(sonido->played.size(), 2);
    EXPECT_TRUE(visible("registro"));
    auto* lista = dialogo->findChild<QListWidget*>(QStringLiteral("registro"));
    ASSERT_EQ(lista->count(), 5);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("✗ caido — error al buscar"));
    EXPECT_EQ(lista->height(), 120);
}

TEST_F(PairingDialogTest, UsarOtroCelularBorraLaSesionVaciaElRegistroYMuestraUnQrNuevo) {
    guardar(SecureStorageService::kSesionPosId, QStringLiteral("s-7"));
    guardar(SecureStorageService::kSesionPosPairingToken, QStringLiteral("tok-7"));
    backend.on("POST", "/sesiones-pos/parear", FakeResponse::json(200, Json{{"id", "s-7"}}));
    abrirConectado(QStringLiteral("s-7"));
    escanear(QStringLiteral("s-7"), "7790001");
    // Makes sure the log has something in it, so that finding it empty later shows it was cleared.
    ASSERT_TRUE(esperarHasta([this] { return !dialogo->registro().isEmpty(); }));

    // One click must forget the stored session, leave the channel of s-7 and start again as on a
    // first opening, ending on the channel of s-1.
    QTest::mouseClick(dialogo->findChild<QPushButton*>(QStringLiteral("usarOtroCelular")), Qt::LeftButton);
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-1"))));
    ASSERT_TRUE(esperarHasta([this] { return pusher.conexionesAbiertas() == 1; }));  // the old one is closed
    EXPECT_TRUE(dialogo->registro().isEmpty());
    EXPECT_FALSE(visible("registro"));
    EXPECT_FALSE(dialogo->emparejado());
    EXPECT_EQ(dialogo->findChild<QrWidget*>(QStringLiteral("qr"))->texto(), QStringLiteral("quimra-pos:tok-nuevo"));
    EXPECT_EQ(backend.requestsTo("POST", "/sesiones-pos/parear").size(), 1);  // nothing stored: a new session
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-1"));
}

TEST_F(PairingDialogTest, UnInicioFallidoMuestraElErrorConSuPrefijo) {
    // One way for the start to fail: whether a user token is stored, and what the backend answers
    // to the creation of a session.
    struct Caso {
        const char* nombre;
        bool conToken;
        FakeResponse crear;
        QString esperado;  // empty: only the prefix is checked
    };
    for (const Caso& caso :
         {Caso{"sin token", false, FakeResponse::json(201, sesion("s-1", "t")),
               QStringLiteral("No pudimos iniciar el emparejamiento: Sesión no válida.")},
          Caso{"crear falla", true, FakeResponse::json(500, Json{{"message", "Error del servidor"}}), QString()},
          Caso{"sin conexión", true, FakeResponse::drop(), QString()}}) {
        SCOPED_TRACE(caso.nombre);
        // Closes the dialog of the previous pass, so the next one starts again from nothing; the
        // request log is cleared too, because the case without a token expects no request at all.
        shell->dialogos()->cerrarTodos();
        backend.clearRequests();
        if (caso.conToken)
            guardar(SecureStorageService::kAuthToken, kToken);
        else
            esperar(sandbox.store->remove(SecureStorageService::kAuthToken));
        // Takes the place of the good answer set in SetUp.
        backend.on("POST", "/sesiones-pos", caso.crear);
        abrir();
        ASSERT_TRUE(esperarHasta([this] { return dialogo->error().has_value(); }));
        EXPECT_TRUE(dialogo->error()->startsWith(QStringLiteral("No pudimos iniciar el emparejamiento: ")));
        if (!caso.esperado.isEmpty()) EXPECT_EQ(*dialogo->error(), caso.esperado);
        EXPECT_TRUE(visible("errorEmparejamiento"));
        EXPECT_FALSE(visible("qr"));
        if (!caso.conToken) EXPECT_TRUE(backend.requests().isEmpty());
        // This counter covers the whole test and is not reset between passes, so none of the
        // failed starts has opened a realtime connection.
        EXPECT_EQ(pusher.conexionesAceptadas(), 0);
    }
}

TEST_F(PairingDialogTest, LosErroresDeLaConexionEnTiempoRealNoSeMuestran) {
    abrirConectado(QStringLiteral("s-1"));
    pusher.cortarTodas();
    // Gives the client time to notice the cut. Nothing connects again meanwhile, since that wait
    // runs on the fake timers.
    procesarEventos(50);
    EXPECT_EQ(dialogo->error(), std::nullopt);
    EXPECT_FALSE(visible("errorEmparejamiento"));
    EXPECT_TRUE(visible("qr"));

    timers.avanzar(1s);  // the client connects again by itself
    // Counts every connection accepted so far: the first one and the one made after the cut.
    ASSERT_TRUE(pusher.esperarConexiones(2));
    ASSERT_TRUE(pusher.esperarSuscripcion(ReverbClient::canalDeSesion(QStringLiteral("s-1"))));
    escanear(QStringLiteral("s-1"), "7790001");
    ASSERT_TRUE(esperarHasta([this] { return dialogo->registro().size() == 1; }));
    EXPECT_EQ(dialogo->error(), std::nullopt);
}

TEST_F(PairingDialogTest, CerrarDesconectaYLosCodigosSiguientesNoLlegan) {
    abrirConectado(QStringLiteral("s-1"));
    QTest::mouseClick(dialogo->findChild<QPushButton*>(QStringLiteral("listo")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([this] { return resultado->listo; }));
    ASSERT_TRUE(esperarHasta([this] { return pusher.conexionesAbiertas() == 0; }));
    // Sent once the connection is closed; the short wait that follows gives a code that still got
    // through time to reach the cart.
    escanear(QStringLiteral("s-1"), "7790001");
    procesarEventos(50);
    EXPECT_TRUE(lineasDelCarrito().isEmpty());
    EXPECT_EQ(guardado(SecureStorageService::kSesionPosId), QStringLiteral("s-1"));  // kept for the next opening

    // A tap outside closes it too.
    abrirConectado(QStringLiteral("s-1"));
    // The dialog's parent is the area around it, and (5, 5) is close to its corner, clear of the
    // dialog itself.
    QTest::mouseClick(dialogo->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(esperarHasta([this] { return resultado->listo; }));
    ASSERT_TRUE(esperarHasta([this] { return pusher.conexionesAbiertas() == 0; }));
}

TEST_F(PairingDialogTest, UnInicioQueTerminaDespuesDelCierreNoConecta) {
    backend.on("POST", "/sesiones-pos", FakeResponse::json(201, sesion("s-1", "tok-nuevo")).withDelay(100ms));
    abrir();
    // Closing only after the request has arrived places the close between the request and its
    // delayed answer, which is the case under test.
    ASSERT_TRUE(backend.waitForRequests(1));
    shell->dialogos()->cerrarTodos();
    // The start goes on after the close and still saves the session, so the stored id marks the
    // moment when the answer has been handled. Only then does a count of zero connections mean
    // anything, after a little more time for a late attempt.
    ASSERT_TRUE(esperarHasta([this] { return guardado(SecureStorageService::kSesionPosId).has_value(); }));
    procesarEventos(50);
    EXPECT_EQ(pusher.conexionesAceptadas(), 0);
}

}  // namespace
