// The registration form over the real session holder and the fake backend: what it checks before it sends,
// what it sends, and how each outcome is shown.
#include "screens/home/home_screen.h"
#include "screens/login/ingreso_fixture.h"
#include "screens/comun/auth_layout.h"
#include "screens/login/login_screen.h"
#include "screens/register/condicion_iva_dropdown.h"
#include "screens/register/register_screen.h"
#include "screens/comun/contrato_checkbox.h"
#include "core/widgets/primary_button.h"

#include <QCheckBox>
#include <QComboBox>

namespace ingreso_test {
namespace {

// The helpers act as a person would: they open the page over the login, pick a condition, tick the
// contract and press the button. errorDe reads a field's error by the same key the server uses for
// it, and gives an empty text when there is none.
class RegistroTest : public IngresoTest {
protected:
    // The login page lies under the form, and the session is settled before the form is pushed.
    // The test that reaches the home page relies on this: it has two pages to get rid of.
    RegisterScreen* abrirRegistro() {
        abrir(new LoginScreen());
        EXPECT_TRUE(esperarSesion());
        return empujar(new RegisterScreen());
    }
    // Setting the index from code does not make a QComboBox emit `activated`, which belongs to a
    // person's choice, so the signal is emitted by hand for a page that listens to it.
    static void elegirCondicion(RegisterScreen* p, int indice) {
        p->condicionIva()->combo()->setCurrentIndex(indice);
        emit p->condicionIva()->combo()->activated(indice);
    }
    static void aceptar(RegisterScreen* p) { tocar(p->contrato()->casilla()); }
    static void crear(RegisterScreen* p) {
        p->botonCrear()->click();
        procesarEventos();
    }
    static QString errorDe(RegisterScreen* p, const char* clave) {
        return p->campo(QString::fromLatin1(clave))->errorText();
    }
};

// The checks run in order and stop at the first that fails: the condition, then the contract. Each
// press of the button shows one of them.
TEST_F(RegistroTest, SinCondicionSoloPideLaCondicionYConCondicionSinContratoSoloElContrato) {
    auto* p = abrirRegistro();
    // The box is filled (the scroll area's content is transparent) and not in the page's own colour.
    const QColor caja = p->contrato()->casilla()->palette().color(QPalette::Base);
    EXPECT_TRUE(caja.alpha() == 255 && caja != p->layoutDeIngreso()->palette().color(QPalette::Window))
        << "the box stands out on the dark page";
    crear(p);
    EXPECT_EQ(p->condicionIva()->error(), RegisterScreen::kElegiCondicion);
    EXPECT_EQ(snack(), QStringLiteral("Revisá los datos ingresados."));
    EXPECT_FALSE(p->contrato()->error()) << "the contract is not looked at without a condition";

    // The first message is cleared so that the empty snack expected below speaks of the second
    // press alone.
    sinSnack();
    elegirCondicion(p, 1);
    crear(p);
    EXPECT_EQ(p->contrato()->error(), RegisterScreen::kErrorContrato);
    // A missing contract is shown at the box itself, without a general message.
    EXPECT_EQ(snack(), QString());
    // Time for a request that should not exist; the check below covers both presses.
    procesarEventos(5);
    EXPECT_TRUE(backend.requestsTo("POST", "/register").isEmpty());

    aceptar(p);
    EXPECT_FALSE(p->contrato()->error()) << "ticking clears the contract error";
}

// The whole way through: typed texts, the body sent, the session it starts and the page that
// remains.
TEST_F(RegistroTest, EnviaLosTextosRecortadosYLasContrasenasTalCualYLlegaAlInicioSolo) {
    backend.on("POST", "/register", FakeResponse::json(201, sesionIniciada("tok-9")));
    backend.on("GET", "/me", FakeResponse::json(200, usuario()));
    auto* p = abrirRegistro();
    // The first of each pair is both the key of the field on the page and the key in the body.
    const std::pair<const char*, const char*> textos[] = {{"nombre_comercio", "  Veterinaria Sur "},
                                                          {"titular", " Ana Ríos"},
                                                          {"rubro", "veterinaria  "},
                                                          {"direccion", " Mitre 123 "},
                                                          {"cuit", " 20123456789 "},
                                                          {"telefono_contacto", " 11 5555 0000 "},
                                                          {"name", " Ana "},
                                                          {"email", " ana@sur.com.ar "},
                                                          {"password", " clave 1 "},
                                                          {"password_confirmation", " clave 1 "}};
    // The texts are read as UTF-8 because of the accent in "Ríos"; the keys are plain ASCII, so
    // Latin-1 is enough for them.
    for (const auto& [clave, texto] : textos) escribir(p->campo(QString::fromLatin1(clave)), QString::fromUtf8(texto));
    elegirCondicion(p, 1);
    aceptar(p);
    crear(p);
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", "/register").isEmpty(); }));
    const Json body = backend.requestsTo("POST", "/register").first().json();
    EXPECT_EQ(body["nombre_comercio"], "Veterinaria Sur");
    EXPECT_EQ(body["titular"], "Ana Ríos");
    EXPECT_EQ(body["rubro"], "veterinaria");
    EXPECT_EQ(body["direccion"], "Mitre 123");
    EXPECT_EQ(body["cuit"], "20123456789");
    // Index 1 of the box goes out as this code, not as the text shown or the number.
    EXPECT_EQ(body["condicion_iva"], "responsable_inscripto");
    EXPECT_EQ(body["telefono_contacto"], "11 5555 0000");
    EXPECT_EQ(body["name"], "Ana");
    EXPECT_EQ(body["email"], "ana@sur.com.ar");
    // Spaces are part of a password. Trimming them would register a different one from what the
    // person typed.
    EXPECT_EQ(body["password"], " clave 1 ");
    EXPECT_EQ(body["password_confirmation"], " clave 1 ");

    // The login and the form both have to leave the stack, so exactly one page remains.
    ASSERT_TRUE(esperarHasta([&] { return tope<HomeScreen>() != nullptr; }));
    EXPECT_EQ(nav()->pages().size(), 1) << "nothing to go back to";
}

// One failed answer and what it must show: `general` is the snack, `email` and `password` are the
// errors under those fields, empty where none is expected. The answer is a function so that it is
// built when its case runs.
struct Desenlace {
    const char* nombre;
    std::function<FakeResponse()> respuesta;
    QString general;
    QString email;
    QString password;
};

TEST_F(RegistroTest, CadaFalloMuestraSuMensajeGeneralYLosDeCadaCampo) {
    const Desenlace casos[] = {
        {"campos",
         [] {
             return FakeResponse::json(
                 422, errores422({{"email", "Ya existe"}, {"password", "Muy corta"}}, "Datos inválidos"));
         },
         QStringLiteral("Datos inválidos"), QStringLiteral("Ya existe"), QStringLiteral("Muy corta")},
        {"429",
         [] {
             // The body brings an error for the email on purpose. With a 429 the fixed text is
             // shown and the body's errors are not, so "x" must appear nowhere.
             return FakeResponse::json(429, errores422({{"email", "x"}}));
         },
         QStringLiteral("Demasiados intentos. Esperá un minuto y probá de nuevo."),
         {},
         {}},
        {"sin respuesta",
         [] { return FakeResponse::drop(); },
         QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión."),
         {},
         {}},
    };
    // One page serves all the cases, and their order counts: the first leaves errors under both
    // fields, and the second passes only if the new attempt has cleared them.
    auto* p = abrirRegistro();
    // The text fields stay empty. The condition and the contract are enough for the form to send,
    // and the answer for the other fields comes from the server.
    elegirCondicion(p, 0);
    aceptar(p);
    for (const Desenlace& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.on("POST", "/register", caso.respuesta());
        // Without this the wait below would end at once on the message of the case before.
        sinSnack();
        crear(p);
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.general);
        EXPECT_EQ(errorDe(p, "email"), caso.email);
        EXPECT_EQ(errorDe(p, "password"), caso.password);
        EXPECT_EQ(tope<RegisterScreen>(), p);
    }
}

TEST(ErroresDeRegistro, UnFalloQueNoEsDeLaPeticionTieneSuTexto) {
    // A failure that does not come from the request gets a general text. The "x" of the exception
    // is not shown and no field is marked.
    const auto e = RegisterScreen::erroresDeRegistro(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(e.message(), QStringLiteral("No pudimos crear tu negocio. Probá de nuevo."));
    EXPECT_TRUE(e.errors().isEmpty());
}

}  // namespace
}  // namespace ingreso_test
