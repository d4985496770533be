// The contract gate in the window: who sees the acceptance screen, accepting it (and failing to), signing
// out from it, and the periodic refresh of the signed-in user.
#include "gates_fixture.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/primary_button.h"
#include "screens/comun/contrato_checkbox.h"

#include <QCheckBox>
#include <QLabel>

namespace gates_test {
namespace {

const QString kSinAceptar = QStringLiteral("Tenés que aceptar el contrato para continuar.");

class Contrato : public GatesTest {
protected:
    // Build 3 is the installed one, so the update gate shows nothing and stays out of these tests
    // unless one of them sets another answer.
    void SetUp() override { responder(FakeResponse::json(200, version(3))); }

    // Signed in as `u`, the window open and the session restored.
    void abrirCon(const Json& u) {
        // The token and the "/me" answer must be in place before the session is restored, and the
        // invalidate drops the state of any earlier user. abrir() then empties the request log, so
        // counts start with this window.
        sesionCon(u);
        c->invalidate(authControllerProvider);  // restored anew from the stored token
        abrir();
        ASSERT_TRUE(esperarSesion());
        procesarEventos();
    }
    bool cubierta() const { return visible("cubiertaContrato"); }
    // Null while there is no contract to accept, so check cubierta() before using it.
    ContratoScreen* pantalla() const { return contrato->pantalla(); }
    // Counts since the last abrir(), including the "/me" that restores a stored session.
    int refrescos() const { return int(backend.requestsTo("GET", "/me").size()); }
    int aceptaciones() const { return int(backend.requestsTo("POST", "/contrato/aceptar").size()); }
    // The outer casilla() is the widget with box, link and error; the inner one is the box itself.
    void marcar() { tocar(pantalla()->casilla()->casilla()); }
    std::optional<QString> error() const { return pantalla()->casilla()->error(); }
};

// Needs both the owner's role and a pending version: a cashier with a pending one sees nothing,
// and neither does an owner without one.
TEST_F(Contrato, soloElDuenoVeElContratoPendienteYTapaPaginasYDialogos) {
    struct Caso {
        const char* rol;
        std::optional<const char*> pendiente;
        bool tapa;
    };
    for (const Caso& caso : {Caso{"cajero", "2025-03", false}, Caso{"admin_comercio", std::nullopt, false},
                             Caso{"admin_comercio", "2025-03", true}}) {
        SCOPED_TRACE(std::string(caso.rol) + (caso.pendiente ? " con pendiente" : " sin pendiente"));
        // Each case starts with nothing pending, so the dialog is already open when the contract
        // arrives and the cover has to go above it.
        abrirCon(usuario(caso.rol, std::nullopt));
        auto* card = new DialogCard;
        card->setTitle(QStringLiteral("¿Anular la venta?"));
        QPushButton* anular = card->addAction(QStringLiteral("Anular"), QVariant(true));
        // Started and not waited for, since nobody answers this dialog.
        lanzar(shell->dialogos()->mostrar(card), QStringLiteral("prueba"));
        procesarEventos();
        ASSERT_EQ(bajoElPuntero(anular), anular);

        // The backend now reports the version: the next resume brings it in.
        backend.on("GET", "/me", FakeResponse::json(200, usuario(caso.rol, caso.pendiente)));
        // The restore has already asked for "/me", so the count is compared with this base.
        const int antes = refrescos();
        ciclo->resume();
        ASSERT_TRUE(esperarHasta([&] { return refrescos() == antes + 1; }));
        // Gives the cover time to appear also in the cases where it must not; without it they
        // could pass too early.
        procesarEventos(20);
        EXPECT_EQ(cubierta(), caso.tapa);
        EXPECT_EQ(pantalla() != nullptr, caso.tapa);
        EXPECT_EQ(bajoElPuntero(anular) == anular, !caso.tapa);
        // Covering stops the pointer; disabling the area also keeps the keyboard away from the
        // pages.
        EXPECT_EQ(shell->area()->isEnabled(), !caso.tapa);
        if (caso.tapa) EXPECT_EQ(pantalla()->version(), QStringLiteral("2025-03"));
    }
}

TEST_F(Contrato, sinMarcarPideAceptarYNoEnviaNada) {
    abrirCon(usuario("admin_comercio", "2025-03"));
    ASSERT_TRUE(cubierta());
    EXPECT_EQ(error(), std::nullopt);
    // The button is enabled with the box unticked, because pressing it is what brings up the error
    // text.
    EXPECT_TRUE(pantalla()->botonAceptar()->isEnabled());

    tocar(pantalla()->botonAceptar());
    procesarEventos(20);
    EXPECT_EQ(error(), kSinAceptar);
    EXPECT_EQ(aceptaciones(), 0);

    marcar();
    // Ticking the box clears the error at once, without another press of the button.
    EXPECT_EQ(error(), std::nullopt);

    // The link opens the contract page; the box stays as it was.
    tocar(pantalla()->casilla()->enlace());
    ASSERT_EQ(navegador->launched.size(), 1);
    EXPECT_EQ(navegador->launched.first(), QUrl(QStringLiteral("https://morvantel.com.ar/contrato")));
    EXPECT_TRUE(pantalla()->casilla()->valor());
}

TEST_F(Contrato, aceptarEnviaLaVersionYQuitaLaPantalla) {
    abrirCon(usuario("admin_comercio", "2025-03"));
    // The answer is the user without a pending version; taking it in is what removes the screen.
    backend.on("POST", "/contrato/aceptar", FakeResponse::json(200, usuario("admin_comercio", std::nullopt)));
    marcar();
    tocar(pantalla()->botonAceptar());
    ASSERT_TRUE(esperarHasta([this] { return !cubierta(); }));
    ASSERT_EQ(aceptaciones(), 1);
    // The version sent is the one the user had pending, not one chosen by the screen.
    EXPECT_EQ(backend.requestsTo("POST", "/contrato/aceptar").first().json(), Json({{"version", "2025-03"}}));
    EXPECT_TRUE(shell->area()->isEnabled());
    EXPECT_EQ(pantalla(), nullptr);
    EXPECT_EQ(snack(), QString());
}

// One screen goes through the four failures in a row, so each must leave it ready for the next
// attempt.
TEST_F(Contrato, unaAceptacionFallidaAvisaYDejaLaPantallaLista) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        QString mensaje;
    };
    const QString kGenerico = QStringLiteral("No pudimos guardar tu aceptación. Revisá tu conexión y probá de nuevo.");
    // Only a JSON object whose "message" is text gets its own words shown. No answer, an array, or
    // the number 3 as message all fall back to the general text.
    const Caso casos[] = {
        {"mensaje del backend",
         FakeResponse::json(422, Json{{"message", "La versión del contrato ya no está vigente."}}),
         QStringLiteral("La versión del contrato ya no está vigente.")},
        {"sin respuesta", FakeResponse::drop(), kGenerico},
        {"cuerpo que no es un objeto", FakeResponse::json(500, Json::array({"error"})), kGenerico},
        {"mensaje que no es texto", FakeResponse::json(422, Json{{"message", 3}}), kGenerico},
    };
    abrirCon(usuario("admin_comercio", "2025-03"));
    marcar();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Three cases in a row expect the same text, so the old bar is hidden first; otherwise the
        // wait below would end on the previous message.
        shell->snacks()->ocultar();
        backend.on("POST", "/contrato/aceptar", caso.respuesta);
        tocar(pantalla()->botonAceptar());
        ASSERT_TRUE(esperarHasta([this] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.mensaje);
        EXPECT_TRUE(cubierta());
        // The tick survives the failure, so trying again takes one press.
        EXPECT_TRUE(pantalla()->casilla()->valor());
        EXPECT_FALSE(pantalla()->botonAceptar()->isBusy());
        EXPECT_TRUE(pantalla()->botonCerrarSesion()->isEnabled());
    }
}

TEST_F(Contrato, mientrasEnviaNoSePuedeCerrarSesionYDespuesSi) {
    abrirCon(usuario("admin_comercio", "2025-03"));
    backend.on("POST", "/contrato/aceptar", FakeResponse::hang());
    marcar();
    tocar(pantalla()->botonAceptar());
    // The acceptance must have reached the backend, or the hanging state checked below might not
    // have begun.
    ASSERT_TRUE(backend.waitForRequests(1 + 1 + 1));  // app-version, /me, the acceptance
    EXPECT_TRUE(pantalla()->botonAceptar()->isBusy());
    EXPECT_FALSE(pantalla()->botonCerrarSesion()->isEnabled());
    tocar(pantalla()->botonAceptar());
    // A second press while the first is still running sends nothing.
    EXPECT_EQ(aceptaciones(), 1);

    // Cutting the connection turns the hanging acceptance into a failure, which frees the sign-out
    // button.
    backend.closeAllConnections();
    ASSERT_TRUE(esperarHasta([this] { return pantalla()->botonCerrarSesion()->isEnabled(); }));
    backend.on("POST", "/logout", FakeResponse::json(200, Json::object()));
    tocar(pantalla()->botonCerrarSesion());
    // With no user left there is no contract to accept, so the screen goes although nothing was
    // accepted.
    ASSERT_TRUE(esperarHasta([this] { return !cubierta(); }));
    EXPECT_TRUE(shell->area()->isEnabled());
}

// A tick comes each minute and is counted from the window's opening, not from the sign-in: 20
// ticks signed out plus 10 signed in make the 30th, which refreshes.
TEST_F(Contrato, refrescaCadaTreintaTicksYAlVolverSoloConSesion) {
    // Signed out: the ticker counts, nothing is sent.
    backend.on("POST", "/login",
               FakeResponse::json(200, Json{{"token", "tok-1"}, {"user", usuario("admin_comercio", std::nullopt)}}));
    abrir();
    ASSERT_TRUE(esperarSesion());
    timers.avanzar(20min);
    ciclo->resume();
    procesarEventos(20);
    EXPECT_EQ(contrato->ticks(), 20);
    EXPECT_EQ(refrescos(), 0);

    testing_support::esperar(
        c->read(authControllerProvider.notifier()).login(QStringLiteral("ana@ejemplo.com"), QStringLiteral("clave")));
    ASSERT_TRUE(usuarioActual(c.container()));
    backend.on("GET", "/me", FakeResponse::json(200, usuario("admin_comercio", "2025-03")));
    timers.avanzar(9min);
    procesarEventos(20);
    // This is tick 29, one short of the refresh.
    EXPECT_EQ(refrescos(), 0);
    timers.avanzar(1min);  // tick 30
    ASSERT_TRUE(esperarHasta([this] { return cubierta(); }));
    EXPECT_EQ(refrescos(), 1);

    // A failing refresh keeps the user (and the screen); the next one comes 30 ticks later.
    backend.on("GET", "/me", FakeResponse::json(500, Json::object()));
    timers.avanzar(29min);
    procesarEventos(20);
    // Tick 59: the failed answer has not been replaced yet, and nothing was sent ahead of time.
    EXPECT_EQ(refrescos(), 1);
    timers.avanzar(1min);
    ASSERT_TRUE(esperarHasta([this] { return refrescos() == 2; }));
    procesarEventos(20);
    EXPECT_TRUE(cubierta());

    backend.on("GET", "/me", FakeResponse::json(200, usuario("admin_comercio", std::nullopt)));
    // A resume refreshes straight away, without waiting for tick 90.
    ciclo->resume();
    ASSERT_TRUE(esperarHasta([this] { return !cubierta(); }));
    EXPECT_EQ(refrescos(), 3);
}

TEST_F(Contrato, laActualizacionObligatoriaTapaTambienElContrato) {
    // Replaces the answer from SetUp: with the minimum at 4, the installed build 3 must be
    // updated.
    responder(FakeResponse::json(200, version(4, 4)));
    abrirCon(usuario("admin_comercio", "2025-03"));
    ASSERT_TRUE(cubierta());
    ASSERT_TRUE(visible("cubiertaObligatoria"));
    EXPECT_NE(bajoElPuntero(pantalla()->botonAceptar()), pantalla()->botonAceptar());
    // The contract screen is still there underneath but disabled, so the keyboard cannot accept it
    // either.
    EXPECT_FALSE(pantalla()->isEnabled());
    // The focus has to move to the mandatory screen; which of its two buttons gets it does not
    // matter.
    EXPECT_TRUE(hijo("volverAVerificar")->hasFocus() || hijo<PrimaryButton>("descargar")->hasFocus());
}

}  // namespace
}  // namespace gates_test
