// The sign-in page, the business choice, the password reset and the way back after signing out, driven
// like a user would in a real window over the fake backend.
#include "screens/login/login_screen.h"

#include "core/widgets/primary_button.h"
#include "core/widgets/spinner.h"
#include "screens/comun/auth_layout.h"
#include "screens/home/home_screen.h"
#include "screens/login/forgot_password_screen.h"
#include "screens/login/ingreso_fixture.h"
#include "screens/login/login_google_button.h"
#include "screens/login/select_business_screen.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/register/register_screen.h"
#include "screens/splash/splash_screen.h"

#include <QLabel>
#include <QToolButton>

namespace ingreso_test {
namespace {

// Expected both on the sign-in page and on the business choice when a pending request loses its
// connection.
const QString kSinConexion = QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión.");

class Ingreso : public IngresoTest {
protected:
    // Signed out (no stored token), with the sign-in page as the only page.
    LoginScreen* abrirIngreso() {
        // The page is opened before the session has settled, so the helper waits for the restore
        // to end without a user or an error. Clearing the requests afterwards lets tests count
        // from zero.
        auto* login = abrir(new LoginScreen());
        EXPECT_TRUE(esperarSesion());
        EXPECT_FALSE(sesion().hasError());
        backend.clearRequests();
        return login;
    }
    void completar(LoginScreen* login, const QString& email, const QString& clave) {
        escribir(login->campoEmail(), email);
        escribir(login->campoContrasena(), clave);
    }
    static void enter(AppTextField* campo) {
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
        procesarEventos();
    }
    static QStringList nombres(SelectBusinessScreen* s) {
        QStringList r;
        // Reads the names in card order, so a comparison checks the order of the businesses as
        // well as their names.
        for (QAbstractButton* t : s->tarjetas()) r << t->findChild<QLabel*>(QStringLiteral("nombre"))->text();
        return r;
    }
    // The route of "/login": a business choice without "tenant_id", `conNegocio` with it.
    void loginConEleccion(FakeResponse conNegocio) {
        // One route serves both steps of the sign-in: the first request has no "tenant_id" and
        // gets kEleccion, the second brings the chosen one and gets conNegocio. The reply is
        // captured by value because the route outlives this call.
        backend.on("POST", "/login", [conNegocio](const FakeRequest& r) {
            return r.json().contains("tenant_id") ? conNegocio : FakeResponse::json(200, Json::parse(kEleccion));
        });
    }
    // Goes through the page as a user would, so the email and password stay in its fields for the
    // second request. If the choice does not open in time this returns null, which is why callers
    // assert on the result before using it.
    SelectBusinessScreen* abrirEleccion(LoginScreen* login) {
        completar(login, QStringLiteral("ana@ejemplo.com"), QStringLiteral("cl@ve"));
        tocar(login->botonIngresar());
        EXPECT_TRUE(esperarHasta([this] { return tope<SelectBusinessScreen>() != nullptr; }));
        return tope<SelectBusinessScreen>();
    }
};

// ---- Password sign-in ----------------------------------------------------------------------------

TEST_F(Ingreso, sinEmailOContrasenaAvisaYNoEnviaNada) {
    // The route would accept the sign-in, so a request that slipped through would succeed and be
    // noticed.
    auto* login = abrirIngreso();
    backend.on("POST", "/login", FakeResponse::json(200, sesionIniciada()));
    struct Caso {
        const char* email;
        const char* clave;
        bool conEnter;
    };
    // Covers a blank email, an empty password, both empty, and a tab between spaces sent with
    // Enter. Blank counts as empty for the email; the password cases here are truly empty, since
    // one made of spaces is valid.
    for (const Caso& caso : {Caso{"   ", "clave", false}, Caso{"ana@ejemplo.com", "", false}, Caso{"", "", false},
                             Caso{" \t ", "clave", true}}) {
        SCOPED_TRACE(caso.email);
        // Hides the notice of the previous case; otherwise the check below could pass on the old
        // text.
        sinSnack();
        completar(login, QString::fromUtf8(caso.email), QString::fromUtf8(caso.clave));
        if (caso.conEnter)
            enter(login->campoContrasena());
        else
            tocar(login->botonIngresar());
        EXPECT_EQ(snack(), QStringLiteral("Completá tu email y tu contraseña."));
        // Runs events for a moment so that a request sent by mistake has time to reach the backend
        // before the count is read.
        procesarEventos(5);
        EXPECT_TRUE(backend.requests().isEmpty());
        EXPECT_FALSE(sesion().isLoading());
    }
}

TEST_F(Ingreso, elEmailVaSinBlancosYLaContrasenaComoSeEscribio) {
    auto* login = abrirIngreso();
    backend.on("POST", "/login", FakeResponse::json(200, sesionIniciada()));
    backend.on("GET", "/me", FakeResponse::json(200, usuario()));
    completar(login, QStringLiteral("  ana@ejemplo.com  "), QStringLiteral("   "));
    enter(login->campoContrasena());  // submitting from the keyboard signs in too

    ASSERT_TRUE(esperarHasta([this] { return tope<HomeScreen>() != nullptr; }));
    const auto pedidos = backend.requestsTo("POST", "/login");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].json().at("email"), "ana@ejemplo.com");
    EXPECT_EQ(pedidos[0].json().at("password"), "   ");
    // The home page replaces the sign-in page instead of covering it, so there is nothing to go
    // back to.
    EXPECT_EQ(nav()->depth(), 1);
}

TEST_F(Ingreso, mientrasIngresaLosDosBotonesIgnoranLosToquesYSinRespuestaAvisa) {
    auto* login = abrirIngreso();
    // An unanswered request holds the page in its busy state for as long as the checks need,
    // without depending on timing.
    backend.on("POST", "/login", FakeResponse::hang());
    completar(login, QStringLiteral("ana@ejemplo.com"), QStringLiteral("cl@ve"));
    tocar(login->botonIngresar());
    ASSERT_TRUE(backend.waitForRequests(1));

    EXPECT_TRUE(login->botonIngresar()->isBusy());
    EXPECT_TRUE(login->botonIngresar()->spinner()->isVisible());
    EXPECT_FALSE(login->botonGoogle()->isEnabled());
    // Tries the three ways to start another sign-in while one is running: both buttons and Enter
    // in the password field. The request count must stay at 1 and the browser must not open.
    tocar(login->botonIngresar());
    tocar(login->botonGoogle());
    enter(login->campoContrasena());
    procesarEventos(10);
    EXPECT_EQ(backend.requests().size(), 1);
    EXPECT_TRUE(launcher->launched.isEmpty());

    // The connection drops: the error shows and everything is as typed, ready again.
    backend.closeAllConnections();
    // Dropping the connection ends the loading state with an error. A POST is not repeated by the
    // client here, unlike the GET in soltarRestauracion(), so the wait ends without a second
    // reply.
    ASSERT_TRUE(esperarSesion());
    EXPECT_EQ(snack(), kSinConexion);
    EXPECT_EQ(login->campoEmail()->text(), QStringLiteral("ana@ejemplo.com"));
    EXPECT_EQ(login->campoContrasena()->text(), QStringLiteral("cl@ve"));
    EXPECT_FALSE(login->botonIngresar()->isBusy());
    EXPECT_TRUE(login->botonGoogle()->isEnabled());
    EXPECT_TRUE(nav()->isTopmost(login));
}

// Three texts compete in this reply. The one for "email" must win over the general "message" and
// over the "password" error, even though the latter is listed first.
TEST_F(Ingreso, unRechazoMuestraElMensajeDelEmailYConservaLosCampos) {
    auto* login = abrirIngreso();
    backend.on(
        "POST", "/login",
        FakeResponse::json(422, errores422({{"password", "Clave mal."}, {"email", "Estas credenciales no coinciden."}},
                                           "Los datos no son válidos.")));
    completar(login, QStringLiteral("ana@ejemplo.com"), QStringLiteral("mala"));
    tocar(login->botonIngresar());
    // Waits for the notice itself, since the reply arrives some time after the tap.
    ASSERT_TRUE(esperarHasta([this] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("Estas credenciales no coinciden."));
    EXPECT_EQ(login->campoEmail()->text(), QStringLiteral("ana@ejemplo.com"));
    EXPECT_EQ(login->campoContrasena()->text(), QStringLiteral("mala"));
    EXPECT_TRUE(nav()->isTopmost(login));
}

// The tooltip names what the next tap will do, not the current state: hidden text offers "Ver
// contraseña" and visible text offers "Ocultar contraseña". The second tap must restore both.
TEST_F(Ingreso, elOjoMuestraYOcultaLaContrasena) {
    auto* login = abrirIngreso();
    QToolButton* ojo = login->botonVerContrasena();
    EXPECT_TRUE(login->campoContrasena()->isObscured());
    EXPECT_EQ(ojo->toolTip(), QStringLiteral("Ver contraseña"));
    tocar(ojo);
    EXPECT_FALSE(login->campoContrasena()->isObscured());
    EXPECT_EQ(ojo->toolTip(), QStringLiteral("Ocultar contraseña"));
    tocar(ojo);
    EXPECT_TRUE(login->campoContrasena()->isObscured());
    EXPECT_EQ(ojo->toolTip(), QStringLiteral("Ver contraseña"));
}

// ---- Business choice -----------------------------------------------------------------------------

TEST_F(Ingreso, dosNegociosAbrenLaEleccionYVolverLaLimpiaConservandoLosCampos) {
    auto* login = abrirIngreso();
    loginConEleccion(FakeResponse::json(200, sesionIniciada()));
    auto* eleccion = abrirEleccion(login);
    ASSERT_NE(eleccion, nullptr);
    EXPECT_EQ(nombres(eleccion), QStringList({"Sucursal Norte", "Casa Central"}));
    // Pages are listed from the bottom up: the sign-in page stays beneath the choice, which is
    // what keeps the typed fields available when the user goes back.
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({login, eleccion}));

    tocar(eleccion->layoutDeIngreso()->botonAtras());
    // Going back must clear the pending choice as well as close the page. The tap further down
    // then signs in with the kept fields and has to open the choice anew.
    EXPECT_EQ(c->read(pendingTenantSelectionProvider), std::nullopt);
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({login}));
    EXPECT_EQ(login->campoEmail()->text(), QStringLiteral("ana@ejemplo.com"));
    EXPECT_EQ(login->campoContrasena()->text(), QStringLiteral("cl@ve"));

    // The same sign-in again opens the choice again.
    tocar(login->botonIngresar());
    EXPECT_TRUE(esperarHasta([this] { return tope<SelectBusinessScreen>() != nullptr; }));
}

TEST_F(Ingreso, elegirUnNegocioDejaElInicioComoUnicaPagina) {
    auto* login = abrirIngreso();
    loginConEleccion(FakeResponse::json(200, sesionIniciada()));
    auto* eleccion = abrirEleccion(login);
    ASSERT_NE(eleccion, nullptr);
    // Index 1 is "Casa Central", the second entry of kEleccion, so the request must carry "t-1".
    tocar(eleccion->tarjetas().at(1));

    ASSERT_TRUE(esperarHasta([this] { return tope<HomeScreen>() != nullptr; }));
    EXPECT_EQ(nav()->depth(), 1);
    const auto pedidos = backend.requestsTo("POST", "/login");
    // The first request brought the choice and the second one completes it. The password goes
    // along again, so it has to survive between the two pages.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].json().at("tenant_id"), "t-1");
    EXPECT_EQ(pedidos[1].json().at("password"), "cl@ve");
    // A finished choice leaves nothing pending; a leftover would describe a sign-in that is
    // already over.
    EXPECT_EQ(c->read(pendingTenantSelectionProvider), std::nullopt);
    EXPECT_TRUE(snack().isEmpty());
}

// Only the request with "tenant_id" hangs, so the choice opens normally and then stays busy. While
// it waits, the cards are disabled and show their spinners, and a tap on another card sends
// nothing.
TEST_F(Ingreso, unaEleccionEnCursoBloqueaLasTarjetasYSuFalloQuedaEnLaEleccion) {
    auto* login = abrirIngreso();
    loginConEleccion(FakeResponse::hang());
    auto* eleccion = abrirEleccion(login);
    ASSERT_NE(eleccion, nullptr);
    tocar(eleccion->tarjetas().at(0));
    // Two requests in total: the one that opened the choice and the one for the card.
    ASSERT_TRUE(backend.waitForRequests(2));
    for (QAbstractButton* t : eleccion->tarjetas()) {
        EXPECT_FALSE(t->isEnabled());
        EXPECT_TRUE(t->findChild<Spinner*>()->isVisible());
    }
    tocar(eleccion->tarjetas().at(1));
    procesarEventos(10);
    EXPECT_EQ(backend.requestsTo("POST", "/login").size(), 2);

    backend.closeAllConnections();
    ASSERT_TRUE(esperarSesion());
    EXPECT_EQ(snack(), kSinConexion);  // shown by the choice, not twice by the sign-in page beneath
    EXPECT_TRUE(nav()->isTopmost(eleccion));
    EXPECT_EQ(nombres(eleccion), QStringList({"Sucursal Norte", "Casa Central"}));
    for (QAbstractButton* t : eleccion->tarjetas()) EXPECT_TRUE(t->isEnabled());
    // The failure keeps the pending choice, so the user can tap a card again without going back to
    // sign in.
    EXPECT_NE(c->read(pendingTenantSelectionProvider), std::nullopt);
}

TEST_F(Ingreso, unaEleccionNuevaAbreLaPaginaAunqueQuedaraOtraPendiente) {
    // Left over from an earlier sign-in, before this page opened.
    c->read(pendingTenantSelectionProvider.notifier())
        .set(PendingGoogleDesktopSelection{QStringLiteral("tk-viejo"),
                                           {{QStringLiteral("t-9"), QStringLiteral("Vieja")}}});
    auto* login = abrirIngreso();
    // A value that was already there when the page opened is not a new choice, so it opens
    // nothing. The page reacts to the change that the next sign-in makes.
    EXPECT_EQ(cuantas<SelectBusinessScreen>(), 0);
    loginConEleccion(FakeResponse::json(200, sesionIniciada()));

    auto* eleccion = abrirEleccion(login);
    ASSERT_NE(eleccion, nullptr);
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({login, eleccion}));
    // The names come from the new reply; the old "Vieja" must not show.
    EXPECT_EQ(nombres(eleccion), QStringList({"Sucursal Norte", "Casa Central"}));
}

// A choice arrives from Google while another, from a password sign-in, is on screen. The open page
// must take the new businesses; a second page on top would leave the old choice beneath, and going
// back would reveal it.
TEST_F(Ingreso, unaEleccionNuevaConLaPaginaAbiertaSeMuestraEnEllaSinAbrirOtra) {
    auto* login = abrirIngreso();
    loginConEleccion(FakeResponse::json(200, sesionIniciada()));
    auto* eleccion = abrirEleccion(login);
    ASSERT_NE(eleccion, nullptr);

    const QByteArray negocios = R"([{"id":"t-7","nombre_comercio":"Guardia"}])";
    // The redirect brings the ticket and the business list in its query, the list as JSON in
    // Base64. This is the same form that the Google test with the register page uses.
    redirigir(QStringLiteral("requires_tenant_selection=1&ticket=tk-9&tenants=") + tenantsEnBase64(negocios));
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({login, eleccion}));
    EXPECT_EQ(nombres(eleccion), QStringList({"Guardia"}));

    // One step back reaches the sign-in page, which confirms that no second choice was stacked,
    // and nothing stays pending.
    tocar(eleccion->layoutDeIngreso()->botonAtras());
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({login}));
    EXPECT_EQ(c->read(pendingTenantSelectionProvider), std::nullopt);
}

// ---- Password reset ------------------------------------------------------------------------------

TEST_F(Ingreso, recuperarContrasenaSinEmailNoHaceNadaYConEmailMuestraLaConfirmacion) {
    auto* login = abrirIngreso();
    backend.on("POST", "/forgot-password", FakeResponse::json(200, Json{{"message", "ok"}}));
    tocar(login->botonOlvide());
    auto* olvide = tope<ForgotPasswordScreen>();
    ASSERT_NE(olvide, nullptr);

    // Blanks count as no email: nothing is sent and the button does not turn busy.
    escribir(olvide->campoEmail(), QStringLiteral("   "));
    tocar(olvide->botonEnviar());
    procesarEventos(10);
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_FALSE(olvide->botonEnviar()->isBusy());

    escribir(olvide->campoEmail(), QStringLiteral(" ana@ejemplo.com "));
    QTest::keyClick(olvide->campoEmail()->lineEdit(), Qt::Key_Return);  // submitting sends
    // Waits for the page's own sent state rather than for the request, because the form is swapped
    // for the notice after the reply.
    ASSERT_TRUE(esperarHasta([&] { return olvide->enviado(); }));
    ASSERT_EQ(backend.requestsTo("POST", "/forgot-password").size(), 1);
    EXPECT_EQ(backend.lastRequest().json().at("email"), "ana@ejemplo.com");
    procesarEventos();
    // The notice takes the place of the form, so exactly one of the two is visible.
    EXPECT_FALSE(hijo<QWidget>(olvide, "formulario")->isVisible());
    EXPECT_TRUE(hijo<QWidget>(olvide, "avisoEnviado")->isVisible());
    EXPECT_EQ(hijo<QLabel>(olvide, "avisoEnviado")->text(),
              QStringLiteral("Si el correo está registrado, te llegará un enlace para elegir una contraseña nueva."));

    tocar(olvide->botonVolver());
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({login}));
}

TEST_F(Ingreso, unFalloDelPedidoDeRecuperacionAvisaYDejaElFormulario) {
    abrirIngreso();
    // Answered a moment later, so the busy state can be seen after the tap.
    FakeResponse rechazo = FakeResponse::json(422, errores422({{"email", "El email no es válido."}}));
    // The 300 ms are what keeps the busy check after the tap from racing with the reply.
    rechazo.delay = std::chrono::milliseconds(300);
    backend.on("POST", "/forgot-password", rechazo);
    auto* olvide = empujar(new ForgotPasswordScreen());
    escribir(olvide->campoEmail(), QStringLiteral("ana"));
    tocar(olvide->botonEnviar());
    EXPECT_TRUE(olvide->botonEnviar()->isBusy());
    ASSERT_TRUE(esperarHasta([&] { return !olvide->ocupado(); }));
    // This reply has no general "message", so the text shown comes from the "email" error. The
    // form stays open with the typed text, ready to be corrected and sent again.
    EXPECT_EQ(snack(), QStringLiteral("El email no es válido."));
    EXPECT_FALSE(olvide->enviado());
    EXPECT_FALSE(olvide->botonEnviar()->isBusy());
    EXPECT_TRUE(hijo<QWidget>(olvide, "formulario")->isVisible());
    EXPECT_EQ(olvide->campoEmail()->text(), QStringLiteral("ana"));
}

// ---- Google sign-in ------------------------------------------------------------------------------

TEST_F(Ingreso, googleAbreElNavegadorYElTokenRecibidoIniciaSesion) {
    auto* login = abrirIngreso();
    backend.on("GET", "/me", FakeResponse::json(200, usuario()));
    tocar(login->botonGoogle());
    ASSERT_TRUE(esperarHasta([this] { return !launcher->launched.isEmpty(); }));
    const QUrl pagina = launcher->launched.constLast();
    EXPECT_TRUE(pagina.path().endsWith(QStringLiteral("/auth/google/redirect")));
    // The state is read from the page opened in the browser and sent back in the redirect.
    // redirigir() does not fit here, since it would start another attempt instead of answering the
    // one begun by the button.
    const QString state = QUrlQuery(pagina).queryItemValue(QStringLiteral("state"));
    ASSERT_FALSE(state.isEmpty());

    redirigirA(
        QUrl(QStringLiteral("http://127.0.0.1:%1/?state=%2&token=tok-g").arg(DeepLinkService::port()).arg(state)));
    ASSERT_TRUE(esperarHasta([this] { return tope<HomeScreen>() != nullptr; }));
    EXPECT_EQ(nav()->depth(), 1);
    // The token from the redirect must be used for the requests that follow and also be stored, so
    // that a later start can restore the session.
    EXPECT_EQ(backend.lastRequest().header("Authorization"), "Bearer tok-g");
    EXPECT_EQ(tokenGuardado(), QStringLiteral("tok-g"));
}

TEST_F(Ingreso, unErrorDeGoogleLlegaComoAviso) {
    abrirIngreso();
    // No button is tapped: redirigir() starts the attempt itself. The code in "error" must reach
    // the user as a readable sentence, not as "auth_failed".
    redirigir(QStringLiteral("error=auth_failed"));
    EXPECT_EQ(snack(), QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo."));
}

// The callbacks are shared static state, while two sign-in pages can exist at once. Removing the
// older page must leave those of the newer one in place; if it cleared them blindly, a later
// redirect would reach nobody.
TEST_F(Ingreso, cadaPaginaDeIngresoQuitaSoloSusCallbacks) {
    auto* primera = abrirIngreso();
    EXPECT_TRUE(DeepLinkService::hasCallbacks());
    auto* segunda = empujar(new LoginScreen());
    nav()->remove(primera);
    procesarEventos();
    EXPECT_TRUE(DeepLinkService::hasCallbacks());
    // Having callbacks is not enough: the redirect shows that they still lead to a living page.
    redirigir(QStringLiteral("error=auth_failed"));
    EXPECT_EQ(snack(), QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo."));

    nav()->resetTo({new HomeScreen()});
    procesarEventos();
    EXPECT_FALSE(nav()->contains(segunda));
    // With the last sign-in page gone, no callbacks may remain, since they would point to a page
    // that no longer exists.
    EXPECT_FALSE(DeepLinkService::hasCallbacks());
}

// The redirect may arrive while another page covers the sign-in page. The choice must open on top
// of the register page rather than directly above the sign-in page, where the user would not see
// it.
TEST_F(Ingreso, unaEleccionDeGoogleConElRegistroEncimaSeAbreArriba) {
    auto* login = abrirIngreso();
    tocar(login->botonRegistrar());
    auto* registro = tope<RegisterScreen>();
    ASSERT_NE(registro, nullptr);
    backend.on("POST", "/auth/google/select-tenant", FakeResponse::json(200, sesionIniciada("tok-g")));

    const QByteArray negocios =
        R"([{"id":"t-2","nombre_comercio":"Sucursal Norte"},{"id":"t-1","nombre_comercio":"Casa Central"}])";
    redirigir(QStringLiteral("requires_tenant_selection=1&ticket=tk-9&tenants=") + tenantsEnBase64(negocios));
    auto* eleccion = tope<SelectBusinessScreen>();
    ASSERT_NE(eleccion, nullptr);
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({login, registro, eleccion}));
    EXPECT_EQ(nombres(eleccion), QStringList({"Sucursal Norte", "Casa Central"}));

    tocar(eleccion->tarjetas().at(0));
    ASSERT_TRUE(esperarHasta([this] { return tope<HomeScreen>() != nullptr; }));
    // Signing in clears the whole stack: three pages become the home page alone.
    EXPECT_EQ(nav()->depth(), 1);
    const FakeRequest pedido = backend.requestsTo("POST", "/auth/google/select-tenant").at(0);
    // This route finishes the sign-in with the ticket from the redirect instead of email and
    // password. Card 0 is "Sucursal Norte", hence "t-2".
    EXPECT_EQ(pedido.json().at("ticket"), "tk-9");
    EXPECT_EQ(pedido.json().at("tenant_id"), "t-2");
}

// ---- Signing out ---------------------------------------------------------------------------------

// A list page: it applies the signed-out rule like the home page.
class PaginaConRegla : public Screen {
public:
    PaginaConRegla() { aplicarReglaDeSesionCerrada(this); }
};

class SesionCerrada : public Ingreso {
protected:
    // Signed in through the splash: the home page alone.
    HomeScreen* iniciado() {
        // The token is stored before the splash opens, because the splash page's restore has to
        // find it there.
        guardarToken(QStringLiteral("tok-0"));
        backend.on("GET", "/me", FakeResponse::json(200, usuario()));
        backend.on("POST", "/logout", FakeResponse::empty(204));
        abrir(new SplashScreen());
        EXPECT_TRUE(esperarHasta([this] { return tope<HomeScreen>() != nullptr; }));
        return tope<HomeScreen>();
    }
    void esperarIngreso() {
        ASSERT_TRUE(esperarHasta([this] { return tope<LoginScreen>() != nullptr; }));
        // Runs events a little longer after the page appears, so that a repeated return to sign-in
        // would show up in the count of reinicios().
        procesarEventos(10);
    }
    // Tells one return to the sign-in page from several in a row, which the final pages alone
    // could not show.
    int reinicios() { return c->read(sesionNavegacionProvider).reinicios(); }
};

TEST_F(SesionCerrada, cerrarSesionDesdeElInicioMuestraElIngreso) {
    auto* home = iniciado();
    ASSERT_NE(home, nullptr);
    tocar(home->botonCerrarSesion());
    esperarIngreso();
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(reinicios(), 1);
    EXPECT_EQ(backend.requestsTo("POST", "/logout").size(), 1);
    // Signing out must notify the server once and also delete the stored token; otherwise the next
    // start would restore the session.
    EXPECT_EQ(tokenGuardado(), std::nullopt);
    EXPECT_TRUE(DeepLinkService::hasCallbacks());
}

// The home page and the two pages above it apply the rule, so three pages see the session close at
// the same time. Together they must reset the navigation once, which also removes the page on top
// that has no rule.
TEST_F(SesionCerrada, variasPaginasConLaReglaDejanUnSoloIngreso) {
    iniciado();
    empujar(new PaginaConRegla());
    empujar(new PaginaConRegla());
    auto* sinRegla = empujar(new Screen());
    // Signed out from elsewhere (another window part, an expired session): the rule alone acts.
    testing_support::esperar(c->read(authControllerProvider.notifier()).logout());
    esperarIngreso();
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_FALSE(nav()->contains(sinRegla));
    // One reset, not three: each extra one would build another sign-in page and replace the
    // previous one.
    EXPECT_EQ(reinicios(), 1);
    EXPECT_TRUE(DeepLinkService::hasCallbacks());

    // The one sign-in page left owns the Google callbacks.
    redirigir(QStringLiteral("error=auth_failed"));
    EXPECT_EQ(snack(), QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo."));
}

TEST_F(SesionCerrada, cerrarSesionDesdeUnaPaginaSinLaReglaTambienVuelveAlIngreso) {
    iniciado();
    auto* sinRegla = new Screen();
    // Leaves a page without the rule as the only one, so nothing in the stack reacts to the closed
    // session by itself. cerrarSesion() has to bring the sign-in page back on its own.
    nav()->resetTo({sinRegla});
    procesarEventos();
    testing_support::esperar(cerrarSesion(sinRegla));
    esperarIngreso();
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(reinicios(), 1);
}

// Losing the connection or refreshing the session is not signing out. The rule must act on the
// absence of a user, not on a loading or error state that still has one.
TEST_F(SesionCerrada, unaCargaOUnErrorConUsuarioNoCierranNada) {
    iniciado();
    auto& controller = c->read(authControllerProvider.notifier());
    controller.setLoading();
    // An error by itself has no user; copyWithPrevious carries over the one from the earlier data,
    // which gives the mixed state this test needs.
    controller.setState(Sesion::error(std::make_exception_ptr(std::runtime_error("x")))
                            .copyWithPrevious(Sesion::data(UserModel::fromJson(usuario()))));
    procesarEventos(10);
    EXPECT_NE(tope<HomeScreen>(), nullptr);
    // Zero resets shows that the home page stayed in place, rather than being closed and opened
    // again.
    EXPECT_EQ(reinicios(), 0);
}

}  // namespace
}  // namespace ingreso_test
