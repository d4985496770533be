// The ARCA set-up page over the real providers and the fake backend: the texts it derives, the body it saves,
// the steps' rules, the connection test and the certificate upload.
#include "core/async/lanzar.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_clipboard.h"
#include "core/platform/fakes/fake_file_dialogs.h"
#include "core/platform/platform_exception.h"
#include "core/widgets/app_text_field.h"
#include <QComboBox>
#include "core/widgets/dialog_host.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"
#include "providers/arca_providers.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "screens/arca/arca_instrucciones.h"
#include "screens/arca/arca_paso.h"
#include "screens/arca/arca_screen.h"
#include "screens/arca/arca_textos.h"
#include "screens/arca/certificado_dialog.h"
#include "screens/comun/ventana_fixture.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

// The check is on the form alone: four digits, two and two, split by hyphens, with whatever
// follows the day left out, so the time in "2024-03-05T10:00:00Z" does not matter. "2024-3-5"
// fails for its single digits and gives an empty text. Month and day are not held to the calendar,
// which is why "2024-13-45" is simply turned round into "45/13/2024".
TEST(ArcaTextos, LaFechaIsoSoloSeLeeConLaFormaAnioMesDia) {
    const std::pair<const char*, const char*> casos[] = {
        {"2024-03-05", "05/03/2024"},
        {"2024-03-05T10:00:00Z", "05/03/2024"},
        {"2024-3-5", ""},
        {"2024-03", ""},
        {"", ""},
        {"05/03/2024", ""},
        {"abcd-ef-gh", ""},
        {"2024-13-45", "45/13/2024"},
    };
    for (const auto& [iso, esperado] : casos)
        EXPECT_EQ(arca_textos::fechaDeIso(QString::fromLatin1(iso)), QString::fromLatin1(esperado)) << iso;
}

// Covers the round trip of a stored start date. A value that reads as an ISO date is shown day
// first, and any other text is shown as it is. On the way back, a field that still holds what it
// was filled with returns the stored value itself, not a date rebuilt from the screen, so
// "2020-02-01T00:00:00Z" keeps its time part.
TEST(ArcaTextos, ElInicioGuardadoSeMuestraYSinTocarloVuelveTalCual) {
    struct Caso {
        std::optional<QString> guardado;
        QString mostrado;
    };
    const Caso casos[] = {
        {std::nullopt, ""},           {"2020-02-01T00:00:00Z", "01/02/2020"},           {"2020-02-01", "01/02/2020"},
        {"01/02/2020", "01/02/2020"}, {"1 de febrero de 2020", "1 de febrero de 2020"},
    };
    for (const Caso& caso : casos) {
        const QString quien = caso.guardado.value_or(QStringLiteral("<ninguno>"));
        EXPECT_EQ(arca_textos::inicioParaElCampo(caso.guardado), caso.mostrado) << quien.toStdString();
        // The arguments are the field's text now, the text it was filled with, and the stored
        // value. The first two being equal is what marks the field as untouched.
        EXPECT_EQ(arca_textos::inicioParaEnviar(caso.mostrado, caso.mostrado, caso.guardado), caso.guardado)
            << quien.toStdString();
        // Blanks around the text do not count as an edit. With nothing stored the field text here
        // is two blanks, and the result is still none.
        EXPECT_EQ(arca_textos::inicioParaEnviar(QStringLiteral(" ") + caso.mostrado + QStringLiteral(" "),
                                                caso.mostrado, caso.guardado),
                  caso.guardado)
            << "blanks aside, " << quien.toStdString();
    }

    // Once the owner changes the field, it sends what was typed: a day/month/year, or none.
    const std::optional<QString> guardado = QStringLiteral("01/02/2020");
    // An edited text is read day first and padded, so "1/3/2021" becomes "2021-03-01". Typing the
    // ISO form gives none, although the same form is understood when it comes from the stored
    // value.
    const std::pair<const char*, std::optional<QString>> editados[] = {
        {"1/3/2021", QStringLiteral("2021-03-01")}, {"", std::nullopt}, {"2021-03-01", std::nullopt}};
    for (const auto& [texto, enviado] : editados)
        EXPECT_EQ(arca_textos::inicioParaEnviar(QString::fromLatin1(texto), *guardado, guardado), enviado) << texto;
}

// B is listed ahead of A on purpose: a message that sorted the letters would fail here.
TEST(ArcaTextos, LaPruebaMuestraLosUltimosEnElOrdenRecibido) {
    ArcaPruebaResultado r{
        QStringLiteral("Conexión correcta."), true, {{QStringLiteral("B"), 122}, {QStringLiteral("A"), 15}}};
    EXPECT_EQ(arca_textos::mensajeDePrueba(r),
              QStringLiteral("Conexión correcta. Último número autorizado: factura B 122, factura A 15."));
    // A successful result keeps the closing sentence even with no numbers to list, so only the
    // list between the colon and the full stop goes away.
    r.ultimos.clear();
    EXPECT_EQ(arca_textos::mensajeDePrueba(r), QStringLiteral("Conexión correcta. Último número autorizado: ."));
    // When the result is not a success, the message stands alone, with no sentence about the last
    // numbers.
    EXPECT_EQ(arca_textos::mensajeDePrueba({QStringLiteral("CUIT no habilitado"), false, {}}),
              QStringLiteral("CUIT no habilitado"));
}

// Day and month are written without padding here, "5/3/2027", unlike fechaDeIso, which keeps both
// digits as in "05/03/2024". The two formats are separate and should not be merged. Without an
// expiry date the sentence ends after "cargado".
TEST(ArcaTextos, ElVencimientoVaSinCerosALaIzquierda) {
    EXPECT_EQ(arca_textos::certificadoCargado(QDateTime(QDate(2027, 3, 5), QTime(12, 0))),
              QStringLiteral("Certificado cargado, vence el 5/3/2027."));
    EXPECT_EQ(arca_textos::certificadoCargado(std::nullopt), QStringLiteral("Certificado cargado."));
}

// The flag changes the number of rows, five against six, so a position in one list need not hold
// the same step in the other. The row naming the site is looked up at index 1 of the longer list
// only.
TEST(ArcaInstrucciones, LasFilasSiguenElAmbienteYLlevanElSitio) {
    EXPECT_EQ(ArcaInstrucciones::filas(false).size(), 5);
    EXPECT_EQ(ArcaInstrucciones::filas(true).size(), 6);
    EXPECT_TRUE(ArcaInstrucciones::filas(true)[1].startsWith(QStringLiteral("Entrá a ") +
                                                             ArcaInstrucciones::sitioDeArca() +
                                                             QStringLiteral(" con tu clave fiscal (nivel 3)")));
    EXPECT_TRUE(ArcaInstrucciones::sitioDeArca().startsWith(QStringLiteral("https://")));
}

// Builds the backend's answer for a configured owner, varying only what the tests need. The start
// date carries a time, so the page has to show it as "01/02/2020". The answer has no
// "ingresos_brutos" and no certificate expiry, and tests below rely on both gaps: the first is
// saved as null, the second gives the certificate line without a date.
Json configuracion(bool clave, bool certificado, bool activo, const char* ambiente = "homologacion") {
    return Json{{"cuit", "20123456789"},
                {"razon_social", "Veterinaria Sur SRL"},
                {"condicion_iva", "exento"},
                {"punto_venta", 3},
                {"concepto", 2},
                {"ambiente", ambiente},
                {"activo", activo},
                {"tiene_clave", clave},
                {"tiene_certificado", certificado},
                {"inicio_actividades", "2020-02-01T00:00:00Z"},
                {"domicilio", "Mitre 123"}};
}

class ArcaTest : public ventana_test::VentanaTest<> {
protected:
    // Opens a fresh page on the given answer and returns once the provider has finished loading.
    // The answer is registered before the invalidation, so the reload cannot pick up an earlier
    // one. The page is handed to the navigator and the tests never delete it. A test may call this
    // several times, each call replacing the page before.
    ArcaScreen* abrir(const Json& respuesta) {
        backend.on("GET", "/arca/configuracion", FakeResponse::json(200, respuesta));
        c->invalidate(arcaConfiguracionProvider);
        // The backend still holds the requests of earlier calls in the same test, so the wait
        // below looks for a count above this one. Waiting for any request at all would end at once
        // on the second call.
        const auto antes = backend.requestsTo("GET", "/arca/configuracion").size();
        auto* p = new ArcaScreen();
        shell->navegador()->resetTo({p});
        EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/arca/configuracion").size() > antes; }));
        // The request reached the backend; the page shows the answer once it is back, which a busy machine delays.
        EXPECT_TRUE(esperarHasta([&] { return !c->read(arcaConfiguracionProvider).isLoading(); }));
        // The provider having its answer does not yet mean the widgets show it, so the event loop
        // gets some turns before the test looks at the page.
        procesarEventos(5);
        return p;
    }
    // Types key by key, so each character meets the field's own filter as it would from a
    // keyboard: "20-1234x5678-9" ends up as "20-12345678-9". The field is cleared first because
    // the keys add to the text already there.
    static void escribir(AppTextField* campo, const QString& texto) {
        campo->lineEdit()->clear();
        QTest::keyClicks(campo->lineEdit(), texto);
    }
    // The top dialog, or null when none is open. Tests ask again after each step that opens or
    // replaces a dialog and do not keep the old pointer.
    DialogCard* dialogo() const { return shell->dialogos()->abiertos() ? shell->dialogos()->superior() : nullptr; }

    // Must stay declared ahead of the container: members are built in this order, and the
    // container's initializer reads the backend's address and copies the two fakes. Destruction
    // runs the other way, so the container goes first.
    FakeBackend backend;
    std::shared_ptr<FakeFileDialogs> archivos = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakeClipboard> portapapeles = std::make_shared<FakeClipboard>();
    // The container shares the two fakes with the test, so what a test scripts on them is what the
    // page meets, and what the page does can be read back from them. Only the API address, the
    // file dialogs and the clipboard are replaced; the other providers are the real ones.
    ScopedContainer c{
        ProviderContainerOptions{.retries = false},
        {apiClientProvider.overrideWith([url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
         dialogosDeArchivoProvider.overrideWithValue(std::shared_ptr<FileDialogs>(archivos)),
         portapapelesProvider.overrideWithValue(std::shared_ptr<Clipboard>(portapapeles))}};
};

// One state of the configuration and what the page must show for it. The arrays are indexed from 0
// while the page numbers its steps from 1, so hechos[0] speaks of step 1.
struct CasoDePasos {
    const char* nombre;
    Json respuesta;
    bool hechos[3];
    bool habilitados[3];
    bool cargarHabilitado;
    const char* textoDelPedido;
};

// Each step opens once the one before is done: step 1 is done when a configuration exists, step 2
// when there is a certificate, step 3 when invoicing is active. The key completes no step. "sin
// clave" and "con clave" differ only in the upload button, which needs a key, and in the text of
// the request button.
TEST_F(ArcaTest, LosPasosSiguenLaConfiguracion) {
    const CasoDePasos casos[] = {
        {"sin configuracion",
         Json(nullptr),
         {false, false, false},
         {true, false, false},
         false,
         "Generar pedido de certificado"},
        {"sin clave",
         configuracion(false, false, false),
         {true, false, false},
         {true, true, false},
         false,
         "Generar pedido de certificado"},
        {"con clave",
         configuracion(true, false, false),
         {true, false, false},
         {true, true, false},
         true,
         "Generar otro pedido"},
        {"con certificado",
         configuracion(true, true, false),
         {true, true, false},
         {true, true, true},
         true,
         "Generar otro pedido"},
        {"activa",
         configuracion(true, true, true),
         {true, true, true},
         {true, true, true},
         true,
         "Generar otro pedido"},
    };
    for (const CasoDePasos& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto* p = abrir(caso.respuesta);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p->paso(i + 1)->hecho(), caso.hechos[i]) << i + 1;
            EXPECT_EQ(p->paso(i + 1)->habilitado(), caso.habilitados[i]) << i + 1;
            // A closed step is dimmed to exactly half, an open one is fully opaque, so opacity
            // always goes with habilitado().
            EXPECT_EQ(p->paso(i + 1)->opacidad(), caso.habilitados[i] ? 1.0 : 0.5) << i + 1;
        }
        EXPECT_EQ(p->botonCargar()->isEnabled(), caso.cargarHabilitado);
        EXPECT_EQ(p->botonPedido()->text(), QString::fromLatin1(caso.textoDelPedido));
    }
}

// Follows one save from the switch: the form is filled, edited, sent whole, and then left alone
// when the configuration is loaded again.
TEST_F(ArcaTest, ElFormularioSeLlenaUnaVezYGuardaLoQueMuestra) {
    backend.on("PUT", "/arca/configuracion", FakeResponse::json(200, configuracion(false, false, true)));
    auto* p = abrir(configuracion(false, false, false));
    EXPECT_EQ(p->campo("cuit")->text(), QStringLiteral("20123456789"));
    EXPECT_EQ(p->campo("inicio_actividades")->text(), QStringLiteral("01/02/2020"));
    EXPECT_EQ(p->comboCondicion()->currentText(), QStringLiteral("Exento"));
    EXPECT_EQ(p->comboConcepto()->currentText(), QStringLiteral("Servicios"));
    EXPECT_TRUE(p->campo("inicio_actividades")->lineEdit()->inputMethodHints() & Qt::ImhDate);

    // The switch sends the form as shown, unsaved edits included.
    escribir(p->campo("cuit"), QStringLiteral("20-1234x5678-9"));
    // These edits cover the empty cases of the body: an empty sales point is sent as 0, and an
    // address of blanks alone as null.
    p->campo("punto_venta")->setText(QString());
    p->campo("domicilio")->setText(QStringLiteral("   "));
    escribir(p->campo("inicio_actividades"), QStringLiteral("1/2/2021"));
    // Changed only now, after the page has loaded the inactive configuration, so that the reload
    // that follows the save brings the active one and the switch can turn on.
    backend.on("GET", "/arca/configuracion", FakeResponse::json(200, configuracion(false, false, true)));
    p->interruptor()->click();
    EXPECT_FALSE(p->interruptor()->isChecked()) << "the stored value until the reload";
    // Checked straight after the click, with no event loop turn in between, because the buttons
    // are disabled only while the save is running.
    EXPECT_FALSE(p->botonGuardar()->isEnabled());
    EXPECT_FALSE(p->botonProbar()->isEnabled());
    EXPECT_FALSE(p->botonPedido()->isEnabled());
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("PUT", "/arca/configuracion").isEmpty(); }));
    const Json body = backend.requestsTo("PUT", "/arca/configuracion").first().json();
    // Comparing the whole text also catches a missing or an extra key. The CUIT loses its hyphens,
    // "1/2/2021" is sent as "2021-02-01", and fields with no value are present as null instead of
    // being left out.
    EXPECT_EQ(body.dump(), Json::parse(R"({"cuit": "20123456789", "razon_social": "Veterinaria Sur SRL",
        "condicion_iva": "exento", "punto_venta": 0, "concepto": 2, "ambiente": "homologacion", "domicilio": null,
        "ingresos_brutos": null, "inicio_actividades": "2021-02-01", "activo": true})")
                               .dump());
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Factura electrónica activada"); }));
    // The message and the reload are separate events, so the switch is waited for on its own.
    ASSERT_TRUE(esperarHasta([&] { return p->interruptor()->isChecked(); }));
    EXPECT_EQ(p->detalleDelInterruptor()->text(),
              QStringLiteral("Al cobrar aparece la opción de hacer factura (de prueba)."));
    // The reloaded configuration holds "20123456789"; the hyphens still being there shows that the
    // typed text was not overwritten.
    EXPECT_EQ(p->campo("cuit")->text(), QStringLiteral("20-12345678-9")) << "the form is not refilled";
}

// The same rule as inicioParaEnviar, checked through the page and up to the request body, so it
// also covers the form remembering both the stored value and the text it showed.
TEST_F(ArcaTest, UnInicioQueNoSeTocaSeGuardaComoVino) {
    backend.on("PUT", "/arca/configuracion", FakeResponse::json(200, configuracion(false, false, false)));
    struct Caso {
        Json guardado;
        const char* mostrado;
        std::optional<QString> escrito;  // none: the field is left as filled
        Json enviado;
    };
    // "2020/02/01" is not a form the page can read, so it is shown and sent back unchanged until
    // the owner types over it; "3/4/2021" then goes out as "2021-04-03", day first. In the last
    // case QString() is a present but empty text: the field is cleared and null is sent, whereas
    // std::nullopt leaves the field alone.
    const Caso casos[] = {
        {"2020-02-01T00:00:00Z", "01/02/2020", std::nullopt, "2020-02-01T00:00:00Z"},
        {"01/02/2020", "01/02/2020", std::nullopt, "01/02/2020"},
        {"2020/02/01", "2020/02/01", std::nullopt, "2020/02/01"},
        {nullptr, "", std::nullopt, nullptr},
        {"2020/02/01", "2020/02/01", QStringLiteral("3/4/2021"), "2021-04-03"},
        {"01/02/2020", "01/02/2020", QString(), nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.guardado.dump() + " " + caso.escrito.value_or(QStringLiteral("<sin tocar>")).toStdString());
        Json respuesta = configuracion(false, false, false);
        respuesta["inicio_actividades"] = caso.guardado;
        // Loaded before the page opens: the form fills once, and not from the previous case's configuration.
        backend.on("GET", "/arca/configuracion", FakeResponse::json(200, respuesta));
        c->invalidate(arcaConfiguracionProvider);
        testing_support::esperar(c->read(arcaConfiguracionProvider.future()));
        auto* p = abrir(respuesta);
        EXPECT_EQ(p->campo("inicio_actividades")->text(), QString::fromLatin1(caso.mostrado));
        if (caso.escrito) escribir(p->campo("inicio_actividades"), *caso.escrito);
        // Without this, the PUT of the previous case would end the wait below at once, and first()
        // would return that older body.
        backend.clearRequests();
        p->botonGuardar()->click();
        ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("PUT", "/arca/configuracion").isEmpty(); }));
        EXPECT_EQ(backend.requestsTo("PUT", "/arca/configuracion").first().json()["inicio_actividades"], caso.enviado);
        // The next case replaces the page, so this save has to be over first.
        ASSERT_TRUE(esperarHasta([&] { return !p->ocupado(); }));
    }
}

// Pasted text is reduced to digits and hyphens: dots, blanks, letters and the line break go, and
// hyphens stay where they were. The hyphens are removed later, when the form is saved.
TEST_F(ArcaTest, UnCuitPegadoConPuntosOEspaciosConservaSusCifras) {
    backend.on("PUT", "/arca/configuracion", FakeResponse::json(200, configuracion(false, false, false)));
    auto* p = abrir(Json(nullptr));
    QLineEdit* cuit = p->campo("cuit")->lineEdit();
    const std::pair<const char*, const char*> casos[] = {
        {"20-12345678-9", "20-12345678-9"},
        {"20.12345678.9", "20123456789"},
        {"20 12345678 9", "20123456789"},
        {"CUIT: 20-12345678-9\n", "20-12345678-9"},
    };
    for (const auto& [pegado, queda] : casos) {
        cuit->clear();
        cuit->insert(QString::fromUtf8(pegado));  // what a paste does
        EXPECT_EQ(cuit->text(), QString::fromLatin1(queda)) << pegado;
    }
    // The field still holds the last case, "20-12345678-9", and the body carries its eleven digits
    // alone.
    p->botonGuardar()->click();
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("PUT", "/arca/configuracion").isEmpty(); }));
    EXPECT_EQ(backend.requestsTo("PUT", "/arca/configuracion").first().json()["cuit"], "20123456789");
}

// Three outcomes in a row on the same page, where the order matters: the last one can only prove
// that the earlier message is kept because a rejection was shown before it.
TEST_F(ArcaTest, LaPruebaRechazadaMuestraSuMensajeYUnFalloSinMensajeVaAlSnack) {
    auto* p = abrir(configuracion(true, true, false));
    backend.on(
        "POST", "/arca/probar",
        FakeResponse::json(200, Json{{"message", "Conexión correcta."}, {"ultimos", Json{{"B", 122}, {"A", 15}}}}));
    p->botonProbar()->click();
    ASSERT_TRUE(esperarHasta([&] { return p->resultadoDePrueba().has_value(); }));
    EXPECT_EQ(p->mensajeDePrueba()->text(),
              QStringLiteral("Conexión correcta. Último número autorizado: factura B 122, factura A 15."));
    // A 422 with a message is an answer to the test, not a failure of the request: the result
    // becomes false and the message is shown on the page.
    backend.on("POST", "/arca/probar", FakeResponse::json(422, Json{{"message", "Certificado vencido"}}));
    p->botonProbar()->click();
    // The result is optional and still holds true from the first run. This comparison is met only
    // by a stored false, not by an empty result.
    ASSERT_TRUE(esperarHasta([&] { return p->resultadoDePrueba() == false; }));
    EXPECT_EQ(p->mensajeDePrueba()->text(), QStringLiteral("Certificado vencido"));
    // The body has no message to show, so this counts as a failure: the snack bar reports it and
    // the page keeps its last result.
    backend.on("POST", "/arca/probar", FakeResponse::json(500, Json::array()));
    p->botonProbar()->click();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(p->mensajeDePrueba()->text(), QStringLiteral("Certificado vencido")) << "kept after a failure";
}

// Blanks are looked at only to decide whether there is something to send. A text that is sent goes
// untrimmed, its final line break included.
TEST_F(ArcaTest, ElCertificadoSeEnviaComoSePegoYEnBlancoNoSeEnvia) {
    backend.on("POST", "/arca/certificado", FakeResponse::json(200, configuracion(true, true, false)));
    auto* p = abrir(configuracion(true, false, false));
    p->botonCargar()->click();
    procesarEventos();
    auto* d = qobject_cast<CertificadoDialog*>(dialogo());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->campo()->font().pixelSize(), 11) << "11 pixels, as every size of the theme";
    d->campo()->setPlainText(QStringLiteral("   \n "));
    d->botonCargar()->click();
    // Gives a request time to arrive, so that the empty list below means that none was sent.
    procesarEventos(5);
    EXPECT_TRUE(backend.requestsTo("POST", "/arca/certificado").isEmpty());

    p->botonCargar()->click();
    procesarEventos();
    // The upload button was pressed again, so the dialog is looked up anew; the pointer from the
    // first opening is not reused.
    d = qobject_cast<CertificadoDialog*>(dialogo());
    ASSERT_NE(d, nullptr);
    // The byte 0xFF is not valid in UTF-8. It shows that a chosen file is decoded as UTF-8, with
    // U+FFFD in place of the bad byte, instead of being refused.
    archivos->answerOpen({PickedFile{QStringLiteral("c.crt"), QStringLiteral("/tmp/c.crt"), QByteArray("CERT\xff\n")}});
    d->botonElegir()->click();
    ASSERT_TRUE(esperarHasta([&] { return !d->campo()->toPlainText().isEmpty(); }));
    EXPECT_EQ(d->campo()->toPlainText(), QStringLiteral("CERT\uFFFD\n"));
    // Set before the upload so that the reload after it finds the certificate, which is what marks
    // step 2 as done.
    backend.on("GET", "/arca/configuracion", FakeResponse::json(200, configuracion(true, true, false)));
    d->botonCargar()->click();
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", "/arca/certificado").isEmpty(); }));
    EXPECT_EQ(backend.requestsTo("POST", "/arca/certificado").first().json(), (Json{{"certificado", "CERT\uFFFD\n"}}));
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Certificado cargado"); }));
    ASSERT_TRUE(esperarHasta([&] { return p->paso(2)->hecho(); }));
    EXPECT_EQ(p->lineaDeCertificado()->text(), QStringLiteral("Certificado cargado."));
}

// With a certificate already loaded, the button asks first. The request goes out only through
// "generar", and its answer opens a second dialog with the text of the request.
TEST_F(ArcaTest, ConCertificadoElPedidoNuevoPreguntaYVolverNoEnviaNada) {
    backend.on("POST", "/arca/pedido-certificado",
               FakeResponse::json(200, Json{{"archivo", "pedido.csr"}, {"csr", "CSR"}}));
    auto* p = abrir(configuracion(true, true, false));
    p->botonPedido()->click();
    procesarEventos();
    ASSERT_NE(dialogo(), nullptr);
    QTest::mouseClick(dialogo()->findChild<QPushButton*>(QStringLiteral("volver")), Qt::LeftButton);
    procesarEventos(5);
    EXPECT_TRUE(backend.requestsTo("POST", "/arca/pedido-certificado").isEmpty());

    p->botonPedido()->click();
    procesarEventos();
    QTest::mouseClick(dialogo()->findChild<QPushButton*>(QStringLiteral("generar")), Qt::LeftButton);
    // The question and the result are different dialogs, and there may be none open in between, so
    // the wait checks for null before it asks for the name.
    ASSERT_TRUE(esperarHasta([&] { return dialogo() && dialogo()->objectName() == QStringLiteral("PedidoDialog"); }));
    EXPECT_EQ(dialogo()->findChild<QPlainTextEdit*>(QStringLiteral("csr"))->font().pixelSize(), 11);
    // Makes the next save fail, to reach the path where the text is put on the clipboard instead.
    archivos->saveFailure = PlatformException(QStringLiteral("write_failed"), QStringLiteral("x"));
    QTest::mouseClick(dialogo()->findChild<QPushButton*>(QStringLiteral("guardar")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return portapapeles->text() == QStringLiteral("CSR"); })) << "a failed save copies";
    // The attempt is recorded although it failed. The suggested name comes from "archivo" in the
    // answer and the bytes from "csr".
    EXPECT_EQ(archivos->saveRequests.first().suggestedName, QStringLiteral("pedido.csr"));
    EXPECT_EQ(archivos->saveRequests.first().bytes, QByteArray("CSR"));
}

}  // namespace
