// The profile page over the real controller and the fake backend: each card's request, success and
// failure texts; what a non-owner sees and asks for; the printer values and the model list; the Mercado
// Pago link across a return to the application.
#include "screens/perfil/perfil_screen.h"

#include "core/fiscal_printer/marcas_impresora_fiscal.h"
#include "core/platform/fakes/fake_app_lifecycle.h"
#include "core/platform/fakes/fake_file_dialogs.h"
#include "core/platform/fakes/fake_url_launcher.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/area_refrescable.h"
#include "providers/base/plataforma_providers.h"
#include "screens/arca/arca_screen.h"
#include "screens/caja/caja_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <chrono>
#include <functional>

namespace {

using namespace caja_test;

// The body that answers PUT /me in the table below: a whole user, with role and tenant, and not
// only the changed field. The name is set after parsing, so a case can return a name other than
// the default.
Json usuarioJson(const char* nombre = "Ana Ríos") {
    Json u = Json::parse(R"({"id": "u-1", "email": "ana@veterinariasur.com.ar",
                             "roles": [{"slug": "admin_comercio", "name": "Dueña"}]})");
    u["name"] = nombre;
    u["tenant"] = Json{{"id", "t-1"}, {"nombre_comercio", "Veterinaria Sur"}};
    return u;
}

// The owner most tests open the page with. E-mail and business name are set over the shared
// fixture's owner so that they agree with usuarioJson, and the business name matters beyond
// display: the printer card sends it along with its own values, so the expected body there
// contains "Veterinaria Sur".
UserModel dueno() {
    UserModel u = caja_test::duena();
    u.email = QStringLiteral("ana@veterinariasur.com.ar");
    u.nombreComercio = QStringLiteral("Veterinaria Sur");
    return u;
}

// A 422 that carries two different texts, the general message and one under errors[campo]. A test
// that then reads "No vale." in the snack bar has shown that the text of the field wins over the
// general one.
FakeResponse rechazo(const char* campo, const char* mensaje) {
    Json cuerpo{{"message", "Los datos no son válidos."}, {"errors", Json::object()}};
    cuerpo["errors"][campo] = Json::array({mensaje});
    return FakeResponse::json(422, cuerpo);
}

// Each test calls abrir first; until then pantalla is null and the helpers that go through it
// cannot be used. The three fakes are shared with the provider overrides, so a test can still
// queue answers or raise events on them after the page is open.
class PerfilScreenTest : public CajaFixture {
public:  // the table's cases drive the page through the fixture
    // The status answer is registered before the window opens, because an owner's page reads it on
    // opening. The snack list is emptied on each call, so a test that opens the page several times
    // compares only the texts of its last opening.
    PerfilScreen* abrir(const UserModel& u, bool mpConectado = false) {
        backend.on("GET", "/tenant/mercadopago/status", FakeResponse::json(200, Json{{"connected", mpConectado}}));
        abrirVentana(Sesion::data(u), {cicloDeVidaProvider.overrideWithValue(ciclo),
                                       dialogosDeArchivoProvider.overrideWithValue(archivos),
                                       navegadorWebProvider.overrideWithValue(navegadorWeb)});
        snacks.clear();
        // The shell is the context object of the connection, so the slot is dropped together with
        // the shell.
        QObject::connect(shell->snacks(), &SnackHost::mostrado, shell.get(), [this](const QString& t) { snacks << t; });
        pantalla = empujar(new PerfilScreen());
        procesarEventos();
        return pantalla;
    }
    template <typename W = QWidget>
    W* hijo(const char* nombre) const {
        // Null when the name is not in the page or the widget is of another type. Most callers use
        // the result directly, so a card that is looked up this way must exist in the tree even
        // when it is hidden.
        return pantalla->findChild<W*>(QString::fromLatin1(nombre));
    }
    void pulsar(const char* nombre) {
        auto* b = hijo<QWidget>(nombre);
        // Checks what a real click needs, since a click on a hidden or disabled button would do
        // nothing and the test would fail much later. A failed ASSERT leaves only this helper, and
        // the calling test goes on.
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nombre;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        procesarEventos();
    }
    // True when none of the five jobs is running. A job added to PerfilScreen::Trabajo has to be
    // added here too, or the waits below will end while it still runs.
    bool libre() const {
        for (auto t :
             {PerfilScreen::Trabajo::nombreUsuario, PerfilScreen::Trabajo::nombreComercio,
              PerfilScreen::Trabajo::impresora, PerfilScreen::Trabajo::logo, PerfilScreen::Trabajo::mercadoPago})
            if (pantalla->trabajando(t)) return false;
        return true;
    }
    void esperarSnack() {
        // Waits for the text and for the end of the work, so what follows does not depend on which
        // of the two comes first. Not usable for an action that shows no snack bar or while a job
        // is left hanging: the condition would never hold.
        ASSERT_TRUE(esperarHasta([this] { return !snacks.isEmpty() && libre(); }));
    }
    // The object name of the page the stack shows now, "mpSinConectar" or "mpConectado" in the
    // tests below. This checks what the user sees, apart from the value that
    // mercadoPagoConectado() reports.
    QString estadoMp() const { return hijo<QStackedWidget>("estadoMercadoPago")->currentWidget()->objectName(); }

    std::shared_ptr<FakeAppLifecycle> ciclo = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakeFileDialogs> archivos = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakeUrlLauncher> navegadorWeb = std::make_shared<FakeUrlLauncher>();
    PerfilScreen* pantalla = nullptr;
    QStringList snacks;
};

// One row of the table: the route and its good answer, how to start the action, and what to expect
// of the request and the snack bar. campo is the key under which the 422 puts its text, and the
// failure text expected is prefijoDeFallo followed by that text. hacer receives the fixture as an
// argument, so the rows capture nothing.
struct Accion {
    const char* nombre;
    QByteArray metodo;
    QString ruta;
    FakeResponse respuesta;
    std::function<void(PerfilScreenTest&)> hacer;
    std::function<void(const testing_support::FakeRequest&)> revisar;
    QString exito;  // empty: no snack bar
    const char* campo;
    QString prefijoDeFallo;
};

// Every row runs twice on a freshly opened page, first with its good answer and then with a 422.
// The request is the same in both passes, so revisar applies to both.
TEST_F(PerfilScreenTest, EachActionSendsItsRequestAndShowsItsSuccessAndFailureTexts) {
    const QList<Accion> acciones{
        {"nombre de usuario", "PUT", "/me", FakeResponse::json(200, usuarioJson("Ana María")),
         [](PerfilScreenTest& t) {
             // The spaces around the name must be gone from the body: "  Ana María " is sent as
             // "Ana María".
             t.pantalla->campoNombre()->setText(QStringLiteral("  Ana María "));
             t.pulsar("guardarNombre");
         },
         [](const auto& r) { EXPECT_EQ(r.json().value("name", ""), "Ana María"); }, "Perfil actualizado", "name",
         "No se pudo actualizar: "},
        {"nombre del comercio", "PUT", "/tenant", FakeResponse::json(200, Json::object()),
         [](PerfilScreenTest& t) {
             t.pantalla->campoNombreComercio()->setText(QStringLiteral(" Veterinaria Norte "));
             t.pulsar("guardarComercio");
         },
         [](const auto& r) {
             // The whole object is compared, so this card must send the name alone. The printer
             // card uses the same route with four keys, and printer values appearing here would
             // overwrite the stored ones.
             EXPECT_EQ(r.json(), (Json{{"nombre_comercio", "Veterinaria Norte"}}));
         },
         "Comercio actualizado", "nombre_comercio", "No se pudo actualizar: "},
        {"logo", "POST", "/tenant/logo", FakeResponse::json(200, Json{{"logo_url", "https://img.example/l.png"}}),
         [](PerfilScreenTest& t) {
             // Queued before the click, because the page asks for the file as soon as the button
             // is pressed.
             t.archivos->answerOpen({PickedFile{QStringLiteral("logo.png"), QStringLiteral("/tmp/logo.png"),
                                                QByteArrayLiteral("PNGDATA")}});
             t.pulsar("logo");
         },
         [](const auto& r) {
             // The upload is a multipart form; the part must be called "logo" and keep the name of
             // the picked file, with the bytes unchanged.
             EXPECT_TRUE(r.body.contains("name=\"logo\"; filename=\"logo.png\"")) << r.body.toStdString();
             EXPECT_TRUE(r.body.contains("PNGDATA"));
         },
         "Logo actualizado", "logo", "No se pudo actualizar el logo: "},
        {"impresora", "PUT", "/tenant", FakeResponse::json(200, Json::object()),
         [](PerfilScreenTest& t) {
             // The model is chosen by its code and not by its position. findData gives -1 for an
             // unknown code, which would leave the box without a selection.
             t.pantalla->equipo()->setCurrentIndex(t.pantalla->equipo()->findData(QStringLiteral("epson_tm_t900fa")));
             t.pantalla->campoPuerto()->setText(QStringLiteral(" COM3 "));
             t.pantalla->campoBaudRate()->setText(QStringLiteral("19200"));
             t.pulsar("guardarImpresora");
         },
         [](const auto& r) {
             // The port is trimmed and the speed goes out as the number 19200, not as the text
             // typed. The business name comes from the other card's field, which this case leaves
             // untouched.
             EXPECT_EQ(r.json(), (Json{{"nombre_comercio", "Veterinaria Sur"},
                                       {"impresora_fiscal_marca", "epson_tm_t900fa"},
                                       {"impresora_fiscal_puerto", "COM3"},
                                       {"impresora_fiscal_baud_rate", 19200}}));
         },
         "Configuración guardada", "impresora_fiscal_marca", "No se pudo guardar: "},
        {"conectar", "POST", "/tenant/mercadopago/connect",
         FakeResponse::json(200, Json{{"authorization_url", "https://auth.mercadopago.example/x"}}),
         [](PerfilScreenTest& t) {
             // The optional is empty until the first status answer arrives, and the connect button
             // belongs to a state that is shown only once the link is known to be missing.
             ASSERT_TRUE(esperarHasta([&t] { return t.pantalla->mercadoPagoConectado().has_value(); }));
             t.pulsar("conectarMercadoPago");
         },
         [](const auto&) {}, "Conectá tu cuenta en el navegador y volvé acá.", "mp",
         "No pudimos iniciar la conexión: "},
    };
    for (const Accion& a : acciones) {
        SCOPED_TRACE(a.nombre);
        for (const bool falla : {false, true}) {
            abrir(dueno());
            // Registered after the page is open and before the action; it takes the place of the
            // answer the previous pass left on the same route.
            backend.on(a.metodo, a.ruta, falla ? rechazo(a.campo, "No vale.") : a.respuesta);
            a.hacer(*this);
            esperarSnack();
            const auto pedidos = backend.requestsTo(a.metodo, a.ruta);
            // Exactly one request, which also catches a click that is handled twice. The log is
            // cleared at the end of each pass because two rows use PUT /tenant and would otherwise
            // count each other's requests.
            ASSERT_EQ(pedidos.size(), 1);
            a.revisar(pedidos.first());
            EXPECT_EQ(snacks, QStringList{falla ? a.prefijoDeFallo + QStringLiteral("No vale.") : a.exito});
            backend.clearRequests();
        }
    }
    EXPECT_EQ(navegadorWeb->launched.size(), 1);  // only the connection that got its address
    EXPECT_EQ(navegadorWeb->launched.value(0), QUrl(QStringLiteral("https://auth.mercadopago.example/x")));
}

TEST_F(PerfilScreenTest, AFailureWithoutAMessageForTheFieldShowsTheGeneralMessageAndKeepsTheUser) {
    abrir(dueno());
    // There is no "errors" object in this body, so the text after the prefix has to come from
    // "message".
    backend.on("PUT", "/me", FakeResponse::json(500, Json{{"message", "Servidor caído."}}));
    pantalla->campoNombre()->setText(QStringLiteral("Otra"));
    pulsar("guardarNombre");
    esperarSnack();
    EXPECT_EQ(snacks, QStringList{QStringLiteral("No se pudo actualizar: Servidor caído.")});
    // The user in the container still has the old name while the field keeps the new text: a
    // failed save changes neither.
    EXPECT_EQ(usuarioActual(c->container())->name, QStringLiteral("Ana Ríos"));
    EXPECT_EQ(pantalla->campoNombre()->text(), QStringLiteral("Otra"));  // left as typed
}

TEST_F(PerfilScreenTest, EmptyNamesAndACancelledLogoPickSendNothing) {
    abrir(dueno());
    // Three spaces are trimmed to nothing, so this counts as empty just like the empty business
    // name below.
    pantalla->campoNombre()->setText(QStringLiteral("   "));
    pulsar("guardarNombre");
    pantalla->campoNombreComercio()->setText(QString());
    pulsar("guardarComercio");
    pulsar("logo");  // cancelled
    // A picked file without bytes is treated like a cancelled pick. Both clicks did open the file
    // dialog, which is why two open requests are expected while no upload is.
    archivos->answerOpen({PickedFile{QStringLiteral("vacio.png"), QStringLiteral("/tmp/vacio.png"), {}}});
    pulsar("logo");
    procesarEventos();
    EXPECT_EQ(archivos->openRequests.size(), 2);
    EXPECT_TRUE(backend.requestsTo("PUT", "/me").isEmpty());
    EXPECT_TRUE(backend.requestsTo("PUT", "/tenant").isEmpty());
    EXPECT_TRUE(backend.requestsTo("POST", "/tenant/logo").isEmpty());
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_TRUE(libre());
}

// Three kinds of "not set" all become null: the first entry of the model list, a port made of
// spaces, and a speed that is not a whole number. The business name is read from its field as it
// stands, even though it was not saved with its own button.
TEST_F(PerfilScreenTest, PrinterSaveSendsNoneForWhatIsNotSetAndTheEditedBusinessName) {
    abrir(dueno());
    // A business without printer settings.
    EXPECT_EQ(pantalla->equipo()->currentText(), QStringLiteral("Sin configurar"));
    EXPECT_EQ(pantalla->campoPuerto()->text(), QString());
    // With no stored speed the field starts at 9600; this is only the text shown, as the user
    // itself has no value.
    EXPECT_EQ(pantalla->campoBaudRate()->text(), QStringLiteral("9600"));

    backend.on("PUT", "/tenant", FakeResponse::json(200, Json::object()));
    pantalla->campoNombreComercio()->setText(QStringLiteral("Veterinaria Sur II"));
    pantalla->campoPuerto()->setText(QStringLiteral("   "));
    pantalla->campoBaudRate()->setText(QStringLiteral("96.5"));
    pulsar("guardarImpresora");
    esperarSnack();
    const auto pedidos = backend.requestsTo("PUT", "/tenant");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos.first().json(), (Json{{"nombre_comercio", "Veterinaria Sur II"},
                                            {"impresora_fiscal_marca", nullptr},
                                            {"impresora_fiscal_puerto", nullptr},
                                            {"impresora_fiscal_baud_rate", nullptr}}));
    // The refresh after the save.
    EXPECT_EQ(backend.requestsTo("GET", "/me").size(), 1);
}

TEST_F(PerfilScreenTest, TheModelListIsSinConfigurarThenTheRegistryInOrder) {
    UserModel u = dueno();
    u.impresoraFiscalMarca = QStringLiteral("kretz_lega_100_tea");
    u.impresoraFiscalPuerto = QStringLiteral("/dev/ttyUSB0");
    u.impresoraFiscalBaudRate = 115200;
    abrir(u);
    QComboBox* equipo = pantalla->equipo();
    // One entry for "Sin configurar" plus the sixteen of the registry, so registry entry i sits at
    // index i + 1. Adding a model to the registry changes this count and the index of the last
    // entry checked below.
    ASSERT_EQ(equipo->count(), 17);
    EXPECT_EQ(equipo->itemText(0), QStringLiteral("Sin configurar"));
    // The first entry carries no data at all, not an empty string; the printer save turns it into
    // a null model.
    EXPECT_FALSE(equipo->itemData(0).isValid());
    const auto& marcas = marcasImpresoraFiscal();
    for (int i = 0; i < marcas.size(); ++i) {
        EXPECT_EQ(equipo->itemData(i + 1).toString(), marcas[i].codigo);
        EXPECT_EQ(equipo->itemText(i + 1), marcas[i].etiqueta);
    }
    EXPECT_EQ(equipo->itemText(1), QStringLiteral("Crams GX-9000 (impresora)"));
    EXPECT_EQ(equipo->itemText(16), QStringLiteral("Otra marca o modelo"));
    EXPECT_EQ(equipo->currentText(), QStringLiteral("Kretz Lega 100 TEA (caja registradora)"));
    EXPECT_EQ(pantalla->campoPuerto()->text(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(pantalla->campoBaudRate()->text(), QStringLiteral("115200"));
}

TEST_F(PerfilScreenTest, ANonOwnerSeesOnlyTheProfileAndCausesNoBusinessRequest) {
    UserModel u = dueno();
    // The role list is replaced, not extended, so nothing of the owner's role is left. The page
    // then gets three chances to ask for business data: its opening, the return to the application
    // and a manual refresh.
    u.roles = {UserModel::kRolCajero};
    abrir(u);
    EXPECT_TRUE(hijo("miPerfil")->isVisible());
    for (const char* nombre : {"miComercio", "mercadoPago", "facturaElectronica", "impresoraFiscal"})
        EXPECT_FALSE(hijo(nombre)->isVisible()) << nombre;
    ciclo->resume();
    pantalla->area()->refrescar();
    procesarEventos();
    // Still empty, not false: the status was never read for this user.
    EXPECT_FALSE(pantalla->mercadoPagoConectado().has_value());
    for (const auto& r : backend.requests())
        EXPECT_FALSE(r.path.startsWith(QStringLiteral("/tenant"))) << r.path.toStdString();
}

TEST_F(PerfilScreenTest, ConnectingInTheBrowserShowsTheLinkOnReturnAndDisconnectingAsksNothing) {
    abrir(dueno());
    ASSERT_TRUE(esperarHasta([this] { return pantalla->mercadoPagoConectado().has_value(); }));
    EXPECT_EQ(estadoMp(), QStringLiteral("mpSinConectar"));

    // Changes only what the next read will get. The page shows the link after resume(), which
    // makes it read the status again.
    backend.on("GET", "/tenant/mercadopago/status", FakeResponse::json(200, Json{{"connected", true}}));
    ciclo->resume();
    ASSERT_TRUE(esperarHasta([this] { return pantalla->mercadoPagoConectado() == true; }));
    EXPECT_EQ(estadoMp(), QStringLiteral("mpConectado"));

    backend.on("POST", "/tenant/mercadopago/disconnect", FakeResponse::json(200, Json::object()));
    pulsar("desconectarMercadoPago");
    // Comparing the optional with false is true only when it holds false; an empty one does not
    // match. No confirmation is answered between the click and this wait, and no snack bar
    // follows.
    ASSERT_TRUE(esperarHasta([this] { return pantalla->mercadoPagoConectado() == false && libre(); }));
    EXPECT_EQ(estadoMp(), QStringLiteral("mpSinConectar"));
    EXPECT_TRUE(snacks.isEmpty());

    // A status that cannot be read counts as not connected.
    backend.on("GET", "/tenant/mercadopago/status", FakeResponse::drop());
    esperar(pantalla->consultarEstadoMercadoPago());
    EXPECT_EQ(pantalla->mercadoPagoConectado(), false);
}

// The order under test: a status read leaves, the unlink is made and finishes, and only then does
// the read return with the old "connected". That late answer must be dropped.
TEST_F(PerfilScreenTest, AStatusReadStillInFlightDoesNotUndoAnUnlink) {
    abrir(dueno(), true);
    ASSERT_TRUE(esperarHasta([this] { return pantalla->mercadoPagoConectado() == true; }));
    backend.on("GET", "/tenant/mercadopago/status",
               FakeResponse::json(200, Json{{"connected", true}}).withDelay(std::chrono::milliseconds(150)));
    bool leida = false;
    // Started without waiting for it, so the test can click while the read is out. The page and
    // the flag are passed as parameters because a coroutine keeps its parameters in its own frame,
    // while captures would die with the temporary lambda.
    lanzar(
        [](PerfilScreen* p, bool* hecho) -> QCoro::Task<void> {
            co_await p->consultarEstadoMercadoPago();
            *hecho = true;
        }(pantalla, &leida),
        QStringLiteral("prueba"));
    // Two reads: the one made on opening and the slow one. Clicking before the second has reached
    // the backend would not produce the overlap.
    ASSERT_TRUE(esperarHasta([this] { return backend.requestsTo("GET", "/tenant/mercadopago/status").size() == 2; }));

    backend.on("POST", "/tenant/mercadopago/disconnect", FakeResponse::json(200, Json::object()));
    pulsar("desconectarMercadoPago");
    // leida becomes true only when the slow answer has been handled, so the check below really
    // comes after it. The wait also keeps the local flag alive for as long as the coroutine writes
    // to it.
    ASSERT_TRUE(esperarHasta([&] { return leida && libre(); }));
    EXPECT_EQ(pantalla->mercadoPagoConectado(), false);
    EXPECT_EQ(estadoMp(), QStringLiteral("mpSinConectar"));
}

TEST_F(PerfilScreenTest, EachCardIsBusyOnItsOwnAndAFailedUnlinkKeepsTheLink) {
    abrir(dueno(), true);
    ASSERT_TRUE(esperarHasta([this] { return pantalla->mercadoPagoConectado() == true; }));
    // These two never answer, so the profile and the logo stay busy until the test ends, while the
    // unlink fails at once.
    backend.on("PUT", "/me", FakeResponse::hang());
    backend.on("POST", "/tenant/logo", FakeResponse::hang());
    backend.on("POST", "/tenant/mercadopago/disconnect", rechazo("mp", "No vale."));

    pantalla->campoNombre()->setText(QStringLiteral("Otra"));
    pulsar("guardarNombre");
    EXPECT_FALSE(hijo("guardarNombre")->isEnabled());
    EXPECT_TRUE(hijo("guardarComercio")->isEnabled());
    EXPECT_TRUE(hijo("guardarImpresora")->isEnabled());

    archivos->answerOpen(
        {PickedFile{QStringLiteral("logo.png"), QStringLiteral("/tmp/logo.png"), QByteArrayLiteral("PNG")}});
    pulsar("logo");
    ASSERT_TRUE(esperarHasta([this] { return backend.requestsTo("POST", "/tenant/logo").size() == 1; }));
    EXPECT_TRUE(hijo("subiendoLogo")->isVisible());
    // pulsar requires an enabled button, so the logo stays enabled during the upload and the page
    // itself must ignore the click. The count of one file dialog proves it.
    pulsar("logo");  // ignored while the logo uploads
    EXPECT_EQ(archivos->openRequests.size(), 1);

    // Meanwhile the Mercado Pago card still works.
    pulsar("desconectarMercadoPago");
    // esperarSnack would not do here: it also waits for every job to end, and two of them hang.
    ASSERT_TRUE(esperarHasta([this] { return !snacks.isEmpty(); }));
    EXPECT_EQ(snacks, QStringList{QStringLiteral("No se pudo desconectar: No vale.")});
    EXPECT_EQ(estadoMp(), QStringLiteral("mpConectado"));
    EXPECT_EQ(backend.requestsTo("PUT", "/me").size(), 1);
}

TEST_F(PerfilScreenTest, TheCardsAreAtMost480Wide) {
    abrir(dueno());
    // An owner sees all five cards, and each must reach the limit exactly, neither shrinking to
    // its content nor stretching with the window.
    for (const char* nombre : {"miPerfil", "miComercio", "mercadoPago", "facturaElectronica", "impresoraFiscal"})
        EXPECT_EQ(hijo(nombre)->width(), 480) << nombre;
}

TEST_F(PerfilScreenTest, ElectronicInvoicingPushesTheArcaPage) {
    abrir(dueno());
    pulsar("configurarFactura");
    // The cast gives null for any other page, so this fails if nothing was pushed or something
    // else was.
    EXPECT_TRUE(qobject_cast<ArcaScreen*>(shell->navegador()->top()));
}

}  // namespace
