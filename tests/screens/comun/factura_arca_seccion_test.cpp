// The electronic-invoice block of a sale over the fake backend, with the clipboard, the browser and the
// print service faked.
#include "screens/comun/factura_arca_seccion.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_clipboard.h"
#include "core/platform/fakes/fake_pdf_printing.h"
#include "core/platform/fakes/fake_url_launcher.h"
#include "core/state/state.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"
#include "providers/arca_providers.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"

#include "support/async_test.h"
#include "support/factura_de_muestra.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using namespace std::chrono_literals;

using muestra::comprobanteJson;

// A sale whose id matches the "/ventas/v-7" routes registered by the tests. Without a voucher it
// is a sale still to be invoiced; the state can be changed to try a voided one.
VentaModel venta(std::optional<Json> comprobante = std::nullopt, const char* estado = "completada") {
    VentaModel v;
    v.id = QStringLiteral("v-7");
    v.numero = 7;
    v.total = 24200;
    v.formaPago = QStringLiteral("efectivo");
    v.estado = QString::fromLatin1(estado);
    v.items = QList<VentaItemModel>{};
    if (comprobante) v.comprobanteArca = ComprobanteArcaModel::fromJson(*comprobante);
    return v;
}

// Puts the section on a page of a real shell, with a provider container whose backend address,
// clipboard, browser and printing are replaced. Tests set the backend's answers, open the section,
// press its buttons by object name and look at the fakes, the message shown and `actualizaciones`.
class FacturaArcaSeccionTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        // The fakes are members of the fixture, so the shared pointers get deleters that do
        // nothing; the usual one would try to delete objects that were not created with new.
        contenedor = std::make_unique<ProviderContainer>(
            ProviderContainerOptions{.retries = false},
            std::vector<Override>{
                apiClientProvider.overrideWith(
                    [url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
                portapapelesProvider.overrideWithValue(std::shared_ptr<Clipboard>(&portapapeles, [](Clipboard*) {})),
                navegadorWebProvider.overrideWithValue(std::shared_ptr<UrlLauncher>(&navegador, [](UrlLauncher*) {})),
                impresionPdfProvider.overrideWithValue(std::shared_ptr<PdfPrinting>(&impresion, [](PdfPrinting*) {}))});
        // The previous container is kept to be put back at the end. This one becomes current
        // before the shell exists, so whatever is built in it finds the replacements.
        anterior = ProviderContainer::setCurrent(contenedor.get());
        shell = std::make_unique<AppShell>();
        shell->resize(1280, 720);
        ui_test::mostrarActiva(shell.get());
    }
    // The order matters: the widgets go first, with their pending deletions, while the container
    // they may use is still alive. The previous container is put back before this one is
    // destroyed, so that the current one never points to a dead object.
    void TearDown() override {
        shell.reset();
        procesarEventos();
        ProviderContainer::setCurrent(anterior);
        contenedor.reset();
    }

    // Only sets the answer the backend will give. A state that was already read is not asked for
    // again because of it; a test that changes the answer must also invalidate the provider.
    void arcaActiva(bool activo, std::chrono::milliseconds demora = 0ms) {
        FakeResponse r = FakeResponse::json(200, Json{{"activo", activo},
                                                      {"ambiente", "produccion"},
                                                      {"razon_social", "Veterinaria Sur SRL"},
                                                      {"cuit", "30-71234567-8"}});
        r.delay = demora;
        backend.on("GET", "/arca/estado", r);
    }

    // Replaces the page on show, so a section from an earlier call must no longer be used. The
    // counter keeps adding up across openings.
    FacturaArcaSeccion* abrir(VentaModel v) {
        auto* s = new FacturaArcaSeccion(std::move(v), [this] { ++actualizaciones; });
        shell->navegador()->resetTo({s});
        procesarEventos();
        return s;
    }

    // Finds a child by object name, a push button unless another type is given. It returns null if
    // there is none, so tests use it only where the child must exist.
    template <typename T = QPushButton>
    static T* hijo(QWidget* s, const char* nombre) {
        return s->findChild<T*>(QString::fromLatin1(nombre));
    }
    // False both for a hidden child and for one that was never created. It asks about visibility
    // relative to the section, so the state of the window around it does not count.
    static bool visible(QWidget* s, const char* nombre) {
        QWidget* w = s->findChild<QWidget*>(QString::fromLatin1(nombre));
        return w && w->isVisibleTo(s);
    }
    // Empty when nothing is on show, whatever text the host may still hold.
    QString snack() const { return shell->snacks()->mostrando() ? shell->snacks()->texto() : QString(); }

    // Members are destroyed from last to first, so the backend and the fakes declared here outlive
    // the container and the shell that use them.
    FakeBackend backend;
    FakeClipboard portapapeles;
    FakeUrlLauncher navegador;
    FakePdfPrinting impresion;
    std::unique_ptr<ProviderContainer> contenedor;
    ProviderContainer* anterior = nullptr;
    std::unique_ptr<AppShell> shell;
    // How many times the section has asked for the sale to be reloaded.
    int actualizaciones = 0;
};

// The first case meets all the conditions and each of the others breaks just one: ARCA inactive,
// sale voided, sale not yet synchronised. The button must show only in the first.
TEST_F(FacturaArcaSeccionTest, SinComprobanteElBotonApareceSoloCuandoCorresponde) {
    struct Caso {
        const char* nombre;
        bool activa;
        const char* estado;
        bool pendienteSync;
        bool boton;
    };
    const Caso casos[] = {
        {"activa", true, "completada", false, true},
        {"inactiva", false, "completada", false, false},
        {"anulada", true, "anulada", false, false},
        {"sin sincronizar", true, "completada", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without this, the second case would find the first one's state already read and never
        // ask the backend.
        contenedor->invalidate(arcaEstadoProvider);
        arcaActiva(c.activa);
        VentaModel v = venta(std::nullopt, c.estado);
        v.pendienteSync = c.pendienteSync;
        auto* s = abrir(v);
        // The answer read, not just the request seen: on a busy machine it lands later than a fixed while.
        ASSERT_TRUE(esperarHasta([&] {
            // A value that is still being refreshed does not count, so the loading flag is checked
            // along with the value.
            const auto& estado = contenedor->read(arcaEstadoProvider);
            return !estado.isLoading() && estado.valueOrNull();
        }));
        // The requests are cleared at the end of each pass, so this one can only belong to the
        // current case.
        ASSERT_FALSE(backend.requestsTo("GET", "/arca/estado").isEmpty());
        procesarEventos();
        EXPECT_EQ(visible(s, "hacerFactura"), c.boton);
        EXPECT_FALSE(visible(s, "cajaFactura"));
        backend.clearRequests();
    }
}

// The 150 ms delay leaves a moment with the state unknown. Nothing may be offered during it, and
// the button appears only once the answer is in.
TEST_F(FacturaArcaSeccionTest, MientrasElEstadoCargaNoMuestraNada) {
    arcaActiva(true, 150ms);
    auto* s = abrir(venta());
    EXPECT_FALSE(visible(s, "hacerFactura"));
    EXPECT_FALSE(visible(s, "cajaFactura"));
    ASSERT_TRUE(esperarHasta([&] { return visible(s, "hacerFactura"); }));
}

TEST_F(FacturaArcaSeccionTest, CadaEstadoDelComprobante) {
    // ARCA is inactive throughout: an existing voucher must show even where no new one could be
    // requested.
    arcaActiva(false);
    struct Caso {
        const char* estado;
        const char* ambiente;
        const char* error;
        QString titulo;
        QString detalle;  // empty: no line
        bool acciones;    // the five of an authorised voucher (else only the retry)
    };
    // The detail line follows the state. An authorised voucher shows its CAE and expiry; a pending
    // one shows the error if there is one, or else a fixed sentence; "en_proceso" shows no line
    // even with the error "x".
    const Caso casos[] = {
        {"autorizado", "produccion", nullptr, "Factura B 0003-00000123", "CAE 75123456789012 · vence el 15/03/2025",
         true},
        {"rechazado", "homologacion", "Falta el CUIT", "Factura B: ARCA la rechazó", "Falta el CUIT", false},
        {"pendiente", "homologacion", nullptr, "Factura B: esperando a ARCA", "Se pide sola apenas ARCA responda.",
         false},
        {"pendiente", "produccion", "ARCA no responde", "Factura B: esperando a ARCA", "ARCA no responde", false},
        {"en_proceso", "homologacion", "x", "Factura B: esperando a ARCA", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        // A voided sale still shows its voucher.
        auto* s = abrir(venta(comprobanteJson(c.estado, c.ambiente, c.error), "anulada"));
        EXPECT_FALSE(visible(s, "hacerFactura"));
        // An ASSERT, because the labels read below are used without checking for null.
        ASSERT_TRUE(visible(s, "cajaFactura"));
        EXPECT_EQ(hijo<QLabel>(s, "titulo")->text(), c.titulo);
        EXPECT_EQ(visible(s, "detalle"), !c.detalle.isEmpty());
        if (!c.detalle.isEmpty()) EXPECT_EQ(hijo<QLabel>(s, "detalle")->text(), c.detalle);
        // The test mark depends on the environment alone: here every voucher that is not from
        // "produccion" carries it.
        EXPECT_EQ(visible(s, "prueba"), QString::fromLatin1(c.ambiente) != QStringLiteral("produccion"));
        for (const char* b : {"imprimirA4", "ticket", "whatsapp", "copiarEnlace", "pdf"})
            EXPECT_EQ(visible(s, b), c.acciones) << b;
        // The retry and the five actions exclude each other, so even "en_proceso" offers the
        // retry.
        EXPECT_EQ(visible(s, "reintentar"), !c.acciones);
    }
}

TEST_F(FacturaArcaSeccionTest, ReintentarQueSigueSinAutorizarAvisaYRecarga) {
    arcaActiva(true);
    FakeResponse r = FakeResponse::json(200, comprobanteJson("pendiente", "homologacion", "ARCA demora"));
    // The delay keeps the request running long enough to see the button disabled.
    r.delay = 50ms;
    backend.on("POST", "/ventas/v-7/facturar", r);
    auto* s = abrir(venta(comprobanteJson("pendiente", "homologacion")));
    QTest::mouseClick(hijo(s, "reintentar"), Qt::LeftButton);
    EXPECT_FALSE(hijo(s, "reintentar")->isEnabled());
    // An answer that is still pending is not a failure of the request: the sale is reloaded once
    // and the voucher's error is shown as a message.
    ASSERT_TRUE(esperarHasta([&] { return actualizaciones == 1; }));
    EXPECT_EQ(snack(), QStringLiteral("ARCA demora"));
    EXPECT_TRUE(hijo(s, "reintentar")->isEnabled());
    // The detail hands the reloaded sale back: the box shows the new error.
    s->setVenta(venta(comprobanteJson("pendiente", "homologacion", "ARCA demora")));
    EXPECT_EQ(hijo<QLabel>(s, "detalle")->text(), QStringLiteral("ARCA demora"));
    EXPECT_EQ(backend.requestsTo("POST", "/ventas/v-7/facturar").size(), 1);
}

// Two presses of the same button with opposite effects: success reloads and says nothing, an error
// speaks and does not reload.
TEST_F(FacturaArcaSeccionTest, PedirLaFacturaAutorizadaNoAvisaYUnErrorNoRecarga) {
    arcaActiva(true);
    backend.on("POST", "/ventas/v-7/facturar", FakeResponse::json(200, comprobanteJson("autorizado")));
    auto* s = abrir(venta());
    ASSERT_TRUE(esperarHasta([&] { return visible(s, "hacerFactura"); }));
    QTest::mouseClick(hijo(s, "hacerFactura"), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return actualizaciones == 1; }));
    EXPECT_EQ(snack(), QString());

    // The section still holds the sale without a voucher, because the test never hands it a
    // reloaded one. That is why the button is there for a second press.
    backend.on("POST", "/ventas/v-7/facturar",
               FakeResponse::json(422, Json{{"message", "La venta ya tiene factura."}}));
    QTest::mouseClick(hijo(s, "hacerFactura"), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("La venta ya tiene factura."));
    // Still the 1 from the first press: the rejected request asked for no reload.
    EXPECT_EQ(actualizaciones, 1);
    EXPECT_TRUE(hijo(s, "hacerFactura")->isEnabled());
}

// Goes through the link actions on a single section: open, copy, a server error and addresses that
// must not be opened. They share one busy state, which the printing buttons do not follow.
TEST_F(FacturaArcaSeccionTest, ElEnlaceOcupaLaSeccionPeroNoLaImpresion) {
    arcaActiva(true);
    FakeResponse r = FakeResponse::json(
        200, Json{{"enlace", "https://morvantel.example/f/abc"},
                  {"whatsapp", "https://wa.me/?text=Factura%20https%3A%2F%2Fmorvantel.example%2Ff%2Fabc"}});
    r.delay = 100ms;
    backend.on("POST", "/ventas/v-7/factura/enlace", r);
    auto* s = abrir(venta(comprobanteJson("autorizado")));
    QTest::mouseClick(hijo(s, "whatsapp"), Qt::LeftButton);
    // While the link is on its way both buttons that need it are disabled, so a second request
    // cannot start; the other three stay usable.
    EXPECT_FALSE(hijo(s, "whatsapp")->isEnabled());
    EXPECT_FALSE(hijo(s, "copiarEnlace")->isEnabled());
    for (const char* b : {"imprimirA4", "ticket", "pdf"}) EXPECT_TRUE(hijo(s, b)->isEnabled()) << b;
    ASSERT_TRUE(esperarHasta([&] { return !navegador.launched.isEmpty(); }));
    // Compared in fully encoded form, to prove that the escapes in the message reach the browser
    // just as the server sent them.
    EXPECT_EQ(navegador.launched.first().toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/?text=Factura%20https%3A%2F%2Fmorvantel.example%2Ff%2Fabc"));
    ASSERT_TRUE(esperarHasta([&] { return hijo(s, "copiarEnlace")->isEnabled(); }));
    EXPECT_EQ(snack(), QString());

    backend.on(
        "POST", "/ventas/v-7/factura/enlace",
        FakeResponse::json(200, Json{{"enlace", "https://morvantel.example/f/abc"}, {"whatsapp", "https://wa.me/"}}));
    QTest::mouseClick(hijo(s, "copiarEnlace"), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Enlace copiado"); }));
    EXPECT_EQ(portapapeles.text(), QStringLiteral("https://morvantel.example/f/abc"));
    // Still the single launch from before: copying the link opens nothing.
    EXPECT_EQ(navegador.launched.size(), 1);

    backend.on("POST", "/ventas/v-7/factura/enlace", FakeResponse::json(422, Json{{"message", "Sin enlace público."}}));
    QTest::mouseClick(hijo(s, "whatsapp"), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Sin enlace público."); }));

    // The system's handler would open a file or start a program: only the web and WhatsApp go to it.
    for (const char* direccion : {"file:///C:/Windows/System32/calc.exe", "http://wa.me/", "ms-settings:", "/wa.me/"}) {
        // Each address breaks the rule in its own way: a local file, the right host over plain
        // http, a scheme of the system, and a bare path with neither scheme nor host.
        SCOPED_TRACE(direccion);
        backend.on(
            "POST", "/ventas/v-7/factura/enlace",
            FakeResponse::json(200, Json{{"enlace", "https://morvantel.example/f/abc"}, {"whatsapp", direccion}}));
        // The button is disabled while the previous request runs, and a click on it then would be
        // lost.
        ASSERT_TRUE(esperarHasta([&] { return hijo(s, "whatsapp")->isEnabled(); }));
        QTest::mouseClick(hijo(s, "whatsapp"), Qt::LeftButton);
        ASSERT_TRUE(esperarHasta([&] {
            return snack() ==
                   QStringLiteral("No se pudo abrir WhatsApp: la dirección que mandó el servidor no es segura.");
        }));
        // The count stays at the one good launch, so none of the refused addresses reached the
        // browser.
        EXPECT_EQ(navegador.launched.size(), 1);
        // The four cases show the same text. If it stayed on show, the next wait would pass at
        // once, without its own answer having arrived.
        shell->snacks()->ocultar();
    }
}

// The two buttons are pressed one after the other with no wait between them, and both jobs must
// finish. The ticket goes to the printer and the PDF to sharing, under the same file name.
TEST_F(FacturaArcaSeccionTest, ImprimirYGuardarUsanElNombreDelComprobante) {
    arcaActiva(true);
    auto* s = abrir(venta(comprobanteJson("autorizado")));
    QTest::mouseClick(hijo(s, "ticket"), Qt::LeftButton);
    QTest::mouseClick(hijo(s, "pdf"), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return impresion.printed.size() == 1 && impresion.shared.size() == 1; }));
    EXPECT_EQ(impresion.printed.first().name, QStringLiteral("Factura B 0003-00000123.pdf"));
    EXPECT_EQ(impresion.shared.first().name, QStringLiteral("Factura B 0003-00000123.pdf"));
    EXPECT_TRUE(impresion.printed.first().bytes.startsWith("%PDF"));
    EXPECT_EQ(impresion.printed.first().paintedPages, 1);  // the roll, painted onto the printer
    EXPECT_TRUE(impresion.shared.first().bytes.startsWith("%PDF"));
    EXPECT_EQ(snack(), QString());
}

// Calls the print and share functions directly, since the section shows no such buttons for a
// voucher that is not authorised. The functions must refuse by themselves.
TEST_F(FacturaArcaSeccionTest, UnaFacturaSinAutorizarNoSeImprimeNiSeGuarda) {
    arcaActiva(true);
    // These two say "autorizado" but have no usable CAE, one missing and one empty, so looking at
    // the state alone would let them through.
    Json sinCae = comprobanteJson("autorizado");
    sinCae.erase("cae");
    Json caeVacio = comprobanteJson("autorizado");
    caeVacio["cae"] = "";
    const std::pair<const char*, Json> casos[] = {
        {"pendiente", comprobanteJson("pendiente")},
        {"rechazada", comprobanteJson("rechazado", "produccion", "10016: El CUIT del receptor no es válido.")},
        {"autorizada sin CAE", sinCae},
        {"CAE vacío", caeVacio},
    };
    // The three ways out for an invoice: a full page, a ticket and a shared file. Each takes its
    // own copy of the sale, which is moved into the task.
    const std::function<QCoro::Task<void>(VentaModel)> acciones[] = {
        [this](VentaModel v) { return imprimirFactura(*contenedor, std::move(v)); },
        [this](VentaModel v) { return imprimirFactura(*contenedor, std::move(v), {.ticket = true}); },
        [this](VentaModel v) { return compartirFactura(*contenedor, std::move(v)); },
    };
    for (const auto& [nombre, comprobante] : casos) {
        SCOPED_TRACE(nombre);
        for (const auto& accion : acciones) {
            try {
                // Waiting for the task brings its exception here. The next line is reached only if
                // nothing was thrown, and an exception of another type would leave the loop and
                // fail the test.
                esperar(accion(venta(comprobante)));
                ADD_FAILURE() << "no la rechazó";
            } catch (const FacturaSinAutorizar& e) {
                EXPECT_STREQ(
                    e.what(),
                    "La factura no está autorizada por ARCA (no tiene CAE): no se puede imprimir ni compartir.");
            }
        }
    }
    // After 4 vouchers by 3 actions, 12 attempts in all, nothing has reached the printer or the
    // sharing.
    EXPECT_TRUE(impresion.printed.isEmpty());
    EXPECT_TRUE(impresion.shared.isEmpty());
    // The counterpart: with an authorised voucher the same call does print, so the refusals above
    // come from the voucher and not from the setup.
    esperar(imprimirFactura(*contenedor, venta(comprobanteJson("autorizado"))));
    EXPECT_EQ(impresion.printed.size(), 1);
}

TEST_F(FacturaArcaSeccionTest, ElNombreDelArchivoNoLlevaCaracteresDeRuta) {
    Json c = comprobanteJson("autorizado");
    c["nombre_tipo"] = "Factura B";
    c["numero_completo"] = "../0003/00000123:*";
    // The slashes, the colon and the asterisk are gone and the two dots have become one, so
    // "../0003/00000123:*" ends up as ".000300000123". The name can no longer lead to another
    // folder.
    EXPECT_EQ(archivoFactura(ComprobanteArcaModel::fromJson(c)), QStringLiteral("Factura B .000300000123.pdf"));
    c.erase("numero_completo");
    // With no number the type stands alone, and the space that would separate them stays before
    // the extension.
    EXPECT_EQ(archivoFactura(ComprobanteArcaModel::fromJson(c)), QStringLiteral("Factura B .pdf"));
}

}  // namespace
