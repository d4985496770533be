// The quote detail over the fake backend: what it shows of a quote and its customer's reaction, which actions
// each state and user get, and each action: the link (copied or sent by WhatsApp, only to safe addresses), the
// document, the duplicate, the conversion into a sale and the voiding, none sent twice while it runs.
#include "screens/presupuestos/presupuesto_detail_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/navigation/barra_de_pagina.h"
#include "core/platform/fakes/fake_clipboard.h"
#include "core/platform/fakes/fake_pdf_printing.h"
#include "core/platform/fakes/fake_url_launcher.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"
#include "models/presupuesto_model.h"
#include "controllers/caja_controller.h"
#include "providers/base/plataforma_providers.h"
#include "providers/clientes_providers.h"
#include "providers/presupuestos_providers.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/ventas/venta_detail_screen.h"
#include "sesion/auth_controller.h"

#include "support/async_test.h"
#include "support/datos_de_prueba.h"
#include "support/fake_backend.h"
#include "support/id_enviado.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

// Session controller that stands in for the real sign-in: whatever user it was built with becomes
// the session, and nullopt means nobody is signed in. It goes in through the override of
// authControllerProvider in mostrar(), so a test picks the role and permissions the page sees
// without any login request.
class SesionDelPresupuesto : public AuthController {
public:
    explicit SesionDelPresupuesto(std::optional<UserModel> usuario) : m_usuario(std::move(usuario)) {}
    // Nothing is awaited here, so the session settles with the stored user as soon as the build
    // runs; the Ref is left unnamed because no other provider is read.
    QCoro::Task<std::optional<UserModel>> build(Ref&) override { co_return m_usuario; }

private:
    std::optional<UserModel> m_usuario;
};

// One role plus a list of permissions, empty by default. The id and name are the same for each
// user made here, so two cases that differ in their actions differ because of the role or the
// permissions alone.
UserModel usuarioDelPresupuesto(const QString& rol, QStringList permisos = {}) {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Ana");
    u.roles = {rol};
    u.permissions = std::move(permisos);
    return u;
}
// The owner carries the role and no permission at all. The actions table expects every action from
// this user on an open quote, so the role must be enough by itself.
UserModel duenaDelPresupuesto() { return usuarioDelPresupuesto(UserModel::kRolAdminComercio); }
// A cashier, whose role does not open the restricted actions: what this user may do with the quote
// comes from the permissions passed in.
UserModel empleadoDelPresupuesto(QStringList permisos) {
    return usuarioDelPresupuesto(UserModel::kRolCajero, std::move(permisos));
}

// Amounts are integers in hundredths: a price of 100000 is shown as "$ 1.000". The subtotal is
// computed here, so 3 units at 100000 give 300000, shown as "$ 3.000".
Json lineaDePresupuesto(const char* descripcion, qint64 cantidad, qint64 precio) {
    return Json{{"articulo_id", "a-1"},
                {"cantidad", cantidad},
                {"precio_unitario", precio},
                {"subtotal", cantidad * precio},
                {"articulo", Json{{"descripcion", descripcion}}}};
}

// Quote "p-1", number 12, open, for "Forrajería Sur / Norte", two lines and a 10 % discount; `extra` over it.
Json presupuesto(Json extra = Json::object()) {
    // The figures agree with each other: 3 x 100000 + 2 x 75000 = 450000, less 45000 is 405000.
    // Several tests compare the formatted texts of these amounts, so a change to a line, the
    // discount or the total has to be carried into them.
    Json p{{"id", "p-1"},
           {"numero", 12},
           {"estado", "vigente"},
           {"subtotal", 450000},
           {"descuento", 45000},
           {"total", 405000},
           {"created_at", "2025-03-04T15:05:00Z"},
           {"valido_hasta", "2025-03-19T00:00:00Z"},
           {"vencido", false},
           {"cliente", Json{{"id", "cli-7"}, {"nombre", "Forrajería Sur / Norte"}}},
           {"vendedor", Json{{"name", "Luis Pérez"}}},
           {"items", Json::array({lineaDePresupuesto("Alimento balanceado 3 kg", 3, 100000),
                                  lineaDePresupuesto("Pipeta antipulgas", 2, 75000)})}};
    // The merge is one level deep: a key in `extra` replaces the whole value, nested objects
    // included. Passing {"cliente", nullptr} leaves the key present with a null, which is how the
    // tests ask for a quote without a customer.
    for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    return p;
}

// Serves both as the answer to the conversion and as what the sale's own page loads afterwards, so
// the id "v-9" must match the "/ventas/v-9" routes the tests register. Its total is the quote's,
// 405000.
Json ventaConvertida() {
    return Json{{"id", "v-9"},
                {"numero", 31},
                {"total", 405000},
                {"forma_pago", "efectivo"},
                {"tipo_comprobante", "X"},
                {"estado", "completada"},
                {"created_at", "2025-03-06T15:00:00Z"},
                {"items", Json::array()}};
}

// The link and the WhatsApp address are separate arguments so that a test can make one acceptable
// and the other not, and see that each action judges the address it uses.
Json enlace(const char* direccion, const char* whatsapp) {
    return Json{{"enlace", direccion}, {"texto", "Te paso el presupuesto"}, {"whatsapp", whatsapp}};
}

// Expected dates go through the machine's time zone, as the page's do. 15:05 UTC on the 4th is
// already the 5th in a zone nine hours ahead, so a literal date would make the test depend on
// where it runs.
QDateTime horaLocalDelPresupuesto(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toLocalTime();
}

// Fixture that puts the detail page in a real shell whose outside services are fakes. The fakes
// live as long as the test, while container and window are rebuilt by each mostrar(); table tests
// call it once per row, so whatever a fake remembers from one row is still there in the next
// unless the test clears it.
class PresupuestoDetalle : public ui_test::UiTest {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { cerrar(); }
    // The order matters: the window goes first, since its widgets work with the container's
    // providers, then the loop runs so that pending events are handled while the container still
    // exists, and only then the container goes. Calling it with nothing open is harmless, as
    // resetting an empty pointer does nothing, so mostrar() can call it the first time too.
    void cerrar() {
        shell.reset();
        procesarEventos();
        c.reset();
    }

    // A fresh window signed in as `u`, with the detail of "p-1" answered with `p`, loaded, over a first page.
    PresupuestoDetailScreen* mostrar(const Json& p, std::optional<UserModel> u = duenaDelPresupuesto(),
                                     int ancho = 1280) {
        // The answer has to be in place before the page is pushed, because the page asks for the
        // quote on its own. Registering the same route again later replaces what the next read
        // gets, which is how tests simulate a change on the server.
        backend.on("GET", "/presupuestos/p-1", FakeResponse::json(200, p));
        cerrar();
        auto overrides = testing_support::overridesDeDatos(backend, dir.path(), &sandbox);
        // The user is captured by value, so the factory can run at whatever moment the container
        // first needs the session, after mostrar() has returned as well.
        overrides.push_back(
            authControllerProvider.overrideWith([u] { return std::make_shared<SesionDelPresupuesto>(u); }));
        // The fake is a member of the fixture, so the shared_ptr gets a deleter that does nothing:
        // without it, destroying the container would delete an object it does not own. The
        // launcher and the printing fakes below are lent the same way.
        overrides.push_back(
            portapapelesProvider.overrideWithValue(std::shared_ptr<Clipboard>(&portapapeles, [](Clipboard*) {})));
        overrides.push_back(
            navegadorWebProvider.overrideWithValue(std::shared_ptr<UrlLauncher>(&navegador, [](UrlLauncher*) {})));
        overrides.push_back(
            impresionPdfProvider.overrideWithValue(std::shared_ptr<PdfPrinting>(&impresion, [](PdfPrinting*) {})));
        // Retries are off so that a failed read reaches the page as an error straight away and the
        // request counts stay exact; with them on, one failure could show up as several requests.
        c = std::make_unique<ScopedContainer>(ProviderContainerOptions{.retries = false}, std::move(overrides));
        shell = std::make_unique<AppShell>();
        shell->resize(ancho, 720);
        ui_test::mostrarActiva(shell.get());
        // Cleared after the shell is up and before the page exists, so counts start at the page's
        // own load: one GET of the quote means just opened, and two means it was read again.
        backend.clearRequests();
        auto* d = new PresupuestoDetailScreen(QStringLiteral("p-1"));
        // A blank page lies under the detail, which makes the starting depth 2. Tests rely on
        // that: a depth still at 2 after an action means the page was replaced and not stacked,
        // and going back leaves depth 1.
        shell->navegador()->resetTo({new QWidget, d});
        // Any page of the panel other than the loading one ends the wait, errors included. It is
        // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(esperarHasta([&] { return d->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        procesarEventos(10);
        return d;
    }

    // Asked of the shell each time instead of being kept, since every mostrar() builds a new shell
    // with its own navigator.
    AppNavigator* nav() const { return shell->navegador(); }
    // Empty when no snack is on screen, so tests can wait for a message with !snack().isEmpty()
    // and assert silence by comparing with QString().
    QString snack() const { return shell->snacks()->mostrando() ? shell->snacks()->texto() : QString(); }
    DialogHost* dialogos() const { return shell->dialogos(); }
    // Counts since the last mostrar(), which clears the recorded requests; a table test therefore
    // starts each row from zero.
    int pedidos(const char* metodo, const char* ruta) const {
        return int(backend.requestsTo(metodo, QString::fromLatin1(ruta)).size());
    }

    // A null parent gives a null result, so lookups can be chained: asking for the amount inside a
    // row that is not there ends in a failed comparison and not in a crash.
    template <typename T = QWidget>
    static T* hijo(const QWidget* en, const char* nombre) {
        return en ? en->findChild<T*>(QString::fromLatin1(nombre)) : nullptr;
    }
    // A missing label comes back as "<sin numero>" or the like, so the failed comparison names the
    // widget that was not found.
    static QString texto(const QWidget* en, const char* nombre) {
        const auto* l = hijo<QLabel>(en, nombre);
        return l ? l->text() : QStringLiteral("<sin %1>").arg(QString::fromLatin1(nombre));
    }
    // isVisibleTo(d) asks whether the widget would show if the page did, without depending on the
    // window itself. A widget that was never created counts as not visible, so tests need not care
    // whether the page hides an action or leaves it out.
    static bool visible(const QWidget* d, const char* nombre) {
        const QWidget* w = hijo(d, nombre);
        return w && w->isVisibleTo(d);
    }
    // A real mouse click at the button's centre. Qt drops clicks on a disabled button silently, so
    // its state is asserted first. A failed ASSERT leaves only this helper: the calling test goes
    // on and fails again further down.
    static void tocar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        procesarEventos();
    }
    static void tocar(const QWidget* d, const char* nombre) { tocar(hijo<QAbstractButton>(d, nombre)); }

    // The names of the visible actions, title bar first.
    static QStringList acciones(const PresupuestoDetailScreen* d) {
        QStringList r;
        // The result follows the order of this list, not the layout on screen, so the expected
        // lists in the tests must be written in the same order.
        for (const char* n : {"accionEditar", "accionDuplicar", "imprimir", "compartirPdf", "enviarWhatsApp",
                              "copiarEnlace", "convertirEnVenta", "anular"})
            if (visible(d, n)) r << QString::fromLatin1(n);
        return r;
    }

public:
    // Public because the table in LoQueNoLlegaAConvertir calls it through a PresupuestoDetalle
    // pointer, and C++ refuses a derived class access to a protected member through a pointer to
    // its base. Null when the topmost dialog is of another kind or there is none.
    ConvertirEnVentaDialog* dialogoDeConversion() const {
        return qobject_cast<ConvertirEnVentaDialog*>(dialogos()->superior());
    }

protected:
    MotivoAnulacionDialog* dialogoDeAnulacion() const {
        return qobject_cast<MotivoAnulacionDialog*>(dialogos()->superior());
    }
    // "Convertir en venta", the chip of `codigo`, and "Confirmar".
    void convertirCon(PresupuestoDetailScreen* d, const QString& codigo) {
        tocar(d, "convertirEnVenta");
        ConvertirEnVentaDialog* dlg = dialogoDeConversion();
        ASSERT_NE(dlg, nullptr);
        // The chip is found by its "codigo" property, the same value sent as forma_pago, and not
        // by its caption. A code that matches no chip presses nothing and the dialog is confirmed
        // as it stands, so a misspelt code shows up only in later checks.
        for (QAbstractButton* b : dlg->selector()->botones())
            if (b->property("codigo").toString() == codigo) tocar(b);
        tocar(dlg->botonConfirmar());
        procesarEventos(10);
    }
    void anularCon(PresupuestoDetailScreen* d, const QString& motivo) {
        tocar(d, "anular");
        MotivoAnulacionDialog* dlg = dialogoDeAnulacion();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->title(), QStringLiteral("Anular presupuesto"));
        dlg->campoMotivo()->lineEdit()->insert(motivo);  // as typed (keyClicks knows no accents)
        // Pressed whatever the reason is: tocar() requires the button to be enabled, so a blank
        // reason must not disable it. What happens to a blank one is decided after this press.
        tocar(dlg->botonAnular());
        procesarEventos(10);
    }

    // Members are destroyed in reverse order, so the window and the container, declared last, go
    // before the fakes and the temporary folder they use. TearDown() has normally emptied both by
    // then; keep the order all the same.
    QTemporaryDir dir;
    FakeBackend backend;
    testing_support::SecureStoreSandbox sandbox;
    FakeClipboard portapapeles;
    FakeUrlLauncher navegador;
    FakePdfPrinting impresion;
    std::unique_ptr<ScopedContainer> c;
    std::unique_ptr<AppShell> shell;
};

// ---- What it shows ------------------------------------------------------------------------------------------

TEST_F(PresupuestoDetalle, MuestraElPresupuestoConSusLineasYTotales) {
    // The base quote has no observations, so they are added here;
    // SinDescuentoNiClienteNiVencimiento covers their absence.
    auto* d = mostrar(presupuesto({{"observaciones", "Entrega a domicilio"}}));
    EXPECT_EQ(d->barra()->titulo(), QStringLiteral("Presupuesto"));
    EXPECT_EQ(texto(d, "numero"), QStringLiteral("Presupuesto #12"));
    EXPECT_NE(hijo(d, "chipEstado"), nullptr);
    // The two dates follow different rules. The creation moment is turned to local time, while the
    // expiry is expected as the literal 19/03/2025: its value is midnight UTC, which in a zone
    // west of Greenwich would fall on the 18th if it were converted.
    EXPECT_EQ(texto(d, "fechas"),
              horaLocalDelPresupuesto("2025-03-04T15:05:00Z").toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral(" · Válido hasta el 19/03/2025"));
    // The base quote has no answer, no opening, no link and is not expired, so there is nothing to
    // tell about the customer and the notice is not created at all.
    EXPECT_EQ(hijo(d, "AvisoCliente"), nullptr);
    EXPECT_EQ(texto(d, "cliente"), QStringLiteral("Cliente: Forrajería Sur / Norte"));
    EXPECT_EQ(texto(d, "vendedor"), QStringLiteral("Cargado por: Luis Pérez"));
    EXPECT_EQ(hijo(d, "motivoAnulacion"), nullptr);
    // Each row becomes one string and the whole list is compared at once, so a missing, extra,
    // swapped or misformatted row fails in a single readable difference.
    QStringList lineas;
    for (const QWidget* f : d->findChildren<QWidget*>(QStringLiteral("lineaPresupuesto"))) {
        lineas << texto(f, "titulo") + " | " + texto(f, "subtitulo") + " | " + texto(f, "subtotal");
        for (const char* n : {"titulo", "subtitulo"})  // the customer's quote: its lines can be copied
            EXPECT_TRUE(hijo<QLabel>(f, n)->textInteractionFlags() & Qt::TextSelectableByMouse) << n;
    }
    EXPECT_EQ(lineas, QStringList({"Alimento balanceado 3 kg | 3 x $ 1.000 | $ 3.000",
                                   "Pipeta antipulgas | 2 x $ 750 | $ 1.500"}));
    QStringList totales;
    // A missing row is skipped here on purpose: it then lacks from the list compared below. The
    // discount is expected with its sign in front, "- $ 450" for 45000.
    for (const char* n : {"filaSubtotal", "filaDescuento", "filaTotal"})
        if (const QWidget* f = hijo(d, n)) totales << texto(f, "etiqueta") + " " + texto(f, "monto");
    EXPECT_EQ(totales, QStringList({"Subtotal $ 4.500", "Descuento - $ 450", "Total $ 4.050"}));
    EXPECT_EQ(texto(d, "tituloObservaciones"), QStringLiteral("Observaciones"));
    EXPECT_EQ(texto(d, "observaciones"), QStringLiteral("Entrega a domicilio"));
}

// Each optional part is taken away at once. With a discount of 0 and a null subtotal the total
// stands alone, 450000 as "$ 4.500"; without an expiry the dates line ends after the creation
// date, with no separator left hanging.
TEST_F(PresupuestoDetalle, SinDescuentoNiClienteNiVencimiento) {
    auto* d = mostrar(presupuesto({{"descuento", 0},
                                   {"subtotal", nullptr},
                                   {"cliente", nullptr},
                                   {"vendedor", nullptr},
                                   {"valido_hasta", nullptr},
                                   {"total", 450000}}));
    EXPECT_EQ(hijo(d, "filaSubtotal"), nullptr);
    EXPECT_EQ(hijo(d, "filaDescuento"), nullptr);
    EXPECT_EQ(texto(hijo(d, "filaTotal"), "monto"), QStringLiteral("$ 4.500"));
    EXPECT_EQ(hijo(d, "cliente"), nullptr);
    EXPECT_EQ(hijo(d, "vendedor"), nullptr);
    EXPECT_EQ(hijo(d, "tituloObservaciones"), nullptr);
    EXPECT_EQ(texto(d, "fechas"),
              horaLocalDelPresupuesto("2025-03-04T15:05:00Z").toString(QStringLiteral("dd/MM/yyyy")));
}

// State and user combine: the state removes what no longer applies to the quote, and the user's
// role or permissions remove what that person may not do. Each row compares the complete list, so
// an action too many fails as well as one missing.
TEST_F(PresupuestoDetalle, LasAccionesSegunEstadoYUsuario) {
    const QStringList todas{"accionEditar",   "accionDuplicar", "imprimir",         "compartirPdf",
                            "enviarWhatsApp", "copiarEnlace",   "convertirEnVenta", "anular"};
    struct Caso {
        const char* nombre;
        Json extra;
        std::optional<UserModel> usuario;
        QStringList acciones;
    };
    // Accepting takes away only editing. Converted or voided, the quote keeps just the copy and
    // the document, even for the owner. Among cashiers, "ingresar_devoluciones" opens voiding, and
    // "ingresar_ventas" opens editing, duplicating and converting; the document and the link are
    // there with either one.
    const Caso casos[] = {
        {"vigente sin respuesta", Json::object(), duenaDelPresupuesto(), todas},
        {"aceptado",
         Json{{"respuesta", "aceptado"}, {"respondido_at", "2025-03-05T12:07:00Z"}},
         duenaDelPresupuesto(),
         {"accionDuplicar", "imprimir", "compartirPdf", "enviarWhatsApp", "copiarEnlace", "convertirEnVenta",
          "anular"}},
        {"convertido",
         Json{{"estado", "convertido"}},
         duenaDelPresupuesto(),
         {"accionDuplicar", "imprimir", "compartirPdf"}},
        {"anulado",
         Json{{"estado", "anulado"}, {"motivo_anulacion", "Cliente desistió"}},
         duenaDelPresupuesto(),
         {"accionDuplicar", "imprimir", "compartirPdf"}},
        {"solo devoluciones",
         Json::object(),
         empleadoDelPresupuesto({"ingresar_devoluciones"}),
         {"imprimir", "compartirPdf", "enviarWhatsApp", "copiarEnlace", "anular"}},
        {"solo ventas",
         Json::object(),
         empleadoDelPresupuesto({"ingresar_ventas"}),
         {"accionEditar", "accionDuplicar", "imprimir", "compartirPdf", "enviarWhatsApp", "copiarEnlace",
          "convertirEnVenta"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto* d = mostrar(presupuesto(caso.extra), caso.usuario);
        EXPECT_EQ(acciones(d), caso.acciones);
        if (caso.extra.contains("motivo_anulacion")) {
            EXPECT_EQ(texto(d, "motivoAnulacion"), QStringLiteral("Motivo de anulación: Cliente desistió"));
            // The label's style role is read from its property instead of comparing colours, so
            // the check holds when the theme's palette changes.
            EXPECT_EQ(hijo<QLabel>(d, "motivoAnulacion")->property(AppTheme::kPropiedadRol).toString(),
                      AppTheme::nombreDeRol(AppTheme::Rol::textoDeError));
        }
    }
}

// The check runs at three widths because a narrower page may break the buttons into more lines,
// and the rule must hold within each line.
TEST_F(PresupuestoDetalle, LosBotonesDeUnaLineaCompartenSuCentro) {
    // "Copiar enlace" is a text button, shorter than the others: it sits on the centre of their line.
    for (const int ancho : {1280, 800, 560}) {
        SCOPED_TRACE(ancho);
        auto* d = mostrar(presupuesto(), duenaDelPresupuesto(), ancho);
        QList<const QWidget*> botones;
        for (const char* n : {"imprimir", "compartirPdf", "enviarWhatsApp", "copiarEnlace"}) {
            const QWidget* b = hijo(d, n);
            ASSERT_NE(b, nullptr) << n;
            botones << b;
        }
        for (const QWidget* a : botones)
            for (const QWidget* b : botones) {
                // Two buttons share a line when their vertical spans overlap; other pairs are
                // skipped. With one at y 0 and 40 high, another at y 48 is on the next line, while
                // one at y 6 and 28 high overlaps it and must have the same centre, 19 for both.
                // The positions are relative to the parent, so the comparison needs the four
                // buttons to have the same one.
                if (a == b || a->y() >= b->y() + b->height() || b->y() >= a->y() + a->height()) continue;
                EXPECT_EQ(a->geometry().center().y(), b->geometry().center().y())
                    << a->objectName().toStdString() << " / " << b->objectName().toStdString();
            }
    }
}

// The page first loads well, with both title bar actions on offer to the owner, and then its next
// read fails. Data shown before must not keep those actions alive once the panel has turned to the
// error.
TEST_F(PresupuestoDetalle, UnaCargaFallidaMuestraElErrorSinAcciones) {
    auto* d = mostrar(presupuesto());
    backend.on("GET", "/presupuestos/p-1", FakeResponse::json(404, Json{{"message", "No existe"}}));
    // Invalidating the provider makes the open page read the quote again, now with the 404
    // registered above; no button is involved.
    c->container().invalidate(presupuestoDetailProvider(QStringLiteral("p-1")));
    ASSERT_TRUE(esperarHasta([&] { return d->panel()->pagina() == AsyncPane::Pagina::error; }));
    EXPECT_TRUE(d->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(d->accionEditar()->isVisibleTo(d));
    EXPECT_FALSE(d->accionDuplicar()->isVisibleTo(d));
}

// The notice shows one thing about the customer, the first that applies. An answer wins over
// everything, then expiry, then having opened the quote, then having a link. Rows combine several
// conditions so that the order between them is what gets tested.
TEST(AvisoClienteTabla, ElPrimerCasoQueCorresponde) {
    // Built directly as local times, so the texts can be compared with fixed hours whatever the
    // machine's zone is.
    const QDateTime respondido(QDate(2025, 3, 5), QTime(9, 7));
    const QDateTime visto(QDate(2025, 3, 4), QTime(18, 30));
    using Caso = AvisoCliente::Caso;
    struct Fila {
        const char* nombre;
        std::function<void(PresupuestoModel&)> preparar;
        std::optional<Caso> caso;
        QString texto;
    };
    // Expiry counts only while the quote is open: expired and seen gives the expiry text, but the
    // same quote voided falls through to "lo abrió". The invitation to convert is likewise dropped
    // once it is converted. A row that does not set `estado` relies on a new model counting as
    // open.
    const Fila filas[] = {
        {"aceptado y vigente",
         [&](PresupuestoModel& p) { p.respuesta = "aceptado", p.respondidoAt = respondido, p.vistoAt = visto; },
         Caso::aceptado, "El cliente lo aceptó el 05/03 a las 09:07. Ya podés convertirlo en venta."},
        {"aceptado y convertido",
         [&](PresupuestoModel& p) { p.respuesta = "aceptado", p.respondidoAt = respondido, p.estado = "convertido"; },
         Caso::aceptado, "El cliente lo aceptó el 05/03 a las 09:07."},
        {"rechazado y vencido",
         [&](PresupuestoModel& p) { p.respuesta = "rechazado", p.respondidoAt = respondido, p.vencido = true; },
         Caso::rechazado, "El cliente lo rechazó el 05/03 a las 09:07."},
        {"aceptado sin hora", [](PresupuestoModel& p) { p.respuesta = "aceptado"; }, Caso::aceptado,
         "El cliente lo aceptó. Ya podés convertirlo en venta."},
        {"vigente vencido y visto", [&](PresupuestoModel& p) { p.vencido = true, p.vistoAt = visto; }, Caso::vencido,
         "Está vencido. Duplicalo para mandarle uno con los precios de hoy."},
        {"anulado vencido y visto",
         [&](PresupuestoModel& p) { p.vencido = true, p.vistoAt = visto, p.estado = "anulado"; }, Caso::abierto,
         "El cliente lo abrió el 04/03 a las 18:30."},
        {"visto con enlace", [&](PresupuestoModel& p) { p.vistoAt = visto, p.enlace = "https://x.example/p/1"; },
         Caso::abierto, "El cliente lo abrió el 04/03 a las 18:30."},
        {"solo enlace", [](PresupuestoModel& p) { p.enlace = "https://x.example/p/1"; }, Caso::enviado,
         "Enviado: el cliente todavía no lo abrió."},
        {"nada", [](PresupuestoModel&) {}, std::nullopt, {}},
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.nombre);
        PresupuestoModel p;
        f.preparar(p);
        EXPECT_EQ(AvisoCliente::casoDe(p), f.caso);
        // The caller owns what crear() returns, since it has no parent here, hence the unique_ptr.
        // It must be null exactly when casoDe() finds no case, which the next check ties together.
        std::unique_ptr<AvisoCliente> aviso(AvisoCliente::crear(p));
        EXPECT_EQ(aviso != nullptr, f.caso.has_value());
        if (!aviso) continue;
        EXPECT_EQ(aviso->findChild<QLabel*>(QStringLiteral("texto"))->text(), f.texto);
        // No row sets a comment from the customer, so the label for it must not exist, not even
        // empty.
        EXPECT_EQ(aviso->findChild<QLabel*>(QStringLiteral("comentario")), nullptr);
    }
}

TEST(AvisoClienteTabla, ElComentarioVaEntreComillasYEnCursiva) {
    // The comment belongs to the answer and not to the state of the quote, so it must show on a
    // voided quote just as on an open one.
    for (const char* estado : {"vigente", "anulado"}) {
        PresupuestoModel p;
        p.estado = estado;
        p.respuesta = "rechazado";
        p.respondidoAt = QDateTime(QDate(2025, 3, 5), QTime(9, 7));
        p.respuestaComentario = "Muy caro";
        std::unique_ptr<AvisoCliente> aviso(AvisoCliente::crear(p));
        ASSERT_NE(aviso, nullptr);
        auto* comentario = aviso->findChild<QLabel*>(QStringLiteral("comentario"));
        ASSERT_NE(comentario, nullptr);
        EXPECT_EQ(comentario->text(), QStringLiteral("\"Muy caro\""));
        EXPECT_TRUE(comentario->font().italic());
    }
}

// The customer's name goes into a file name, so whatever could act as a path or is forbidden in
// file names is removed, not replaced. "Sur / Norte" loses its slash and keeps both spaces around
// it, which is why two spaces are expected.
TEST(PresupuestoArchivo, ElNombreDelDocumentoEsSeguro) {
    PresupuestoModel p;
    p.numero = 12;
    p.clienteNombre = QStringLiteral("Forrajería Sur / Norte");
    EXPECT_EQ(PresupuestoDetailScreen::archivo(p), QStringLiteral("Presupuesto 12 - Forrajería Sur  Norte.pdf"));
    // The name tries to climb folders and holds each forbidden character. What remains must end in
    // "Windowsabcde.pdf"; the middle is not pinned, only searched for the forbidden pieces below.
    // The dot of ".pdf" does not trip the search for "..".
    p.clienteNombre = QStringLiteral("..\\..\\Windows\\<a>:b*c?\"d\"|e");
    const QString seguro = PresupuestoDetailScreen::archivo(p);
    EXPECT_TRUE(seguro.startsWith(QStringLiteral("Presupuesto 12 - ")) &&
                seguro.endsWith(QStringLiteral("Windowsabcde.pdf")))
        << seguro.toStdString();
    for (const char* prohibido : {"/", "\\", ":", "*", "?", "\"", "<", ">", "|", ".."})
        EXPECT_FALSE(seguro.contains(QString::fromLatin1(prohibido))) << prohibido;
    // Without a customer the separator goes too, so the name does not end in a dangling " - ".
    p.clienteNombre.reset();
    EXPECT_EQ(PresupuestoDetailScreen::archivo(p), QStringLiteral("Presupuesto 12.pdf"));
}

// The rule for addresses that come from the server: https with a host is accepted for both uses,
// the whatsapp scheme only where the second argument allows it, and the rest is refused, plain
// http included.
TEST(PresupuestoDirecciones, SoloHttpsYWhatsApp) {
    struct Caso {
        const char* direccion;
        bool comoEnlace;
        bool comoWhatsApp;
    };
    const Caso casos[] = {
        {"https://wa.me/5491155550000?text=Hola", true, true},
        {"https://wa.me/5491155550000?text=Te paso el presupuesto de Forrajería", true, true},
        {"HTTPS://presupuestos.example/p/abc", true, true},
        {"whatsapp://send?phone=5491155550000&text=Hola", false, true},
        {"http://presupuestos.example/p/abc", false, false},
        {"file:///etc/passwd", false, false},
        {"file:///C:/Windows/System32/calc.exe", false, false},
        {"/usr/bin/xterm", false, false},
        {"C:\\Windows\\System32\\calc.exe", false, false},
        {"javascript:alert(1)", false, false},
        {"https:///sin-host", false, false},
        {"", false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.direccion);
        // Read as UTF-8 because one of the rows has an accented letter; fromLatin1 would turn it
        // into two wrong characters.
        const QUrl url(QString::fromUtf8(caso.direccion));
        EXPECT_EQ(PresupuestoDetailScreen::direccionAdmitida(url, false), caso.comoEnlace);
        EXPECT_EQ(PresupuestoDetailScreen::direccionAdmitida(url, true), caso.comoWhatsApp);
    }
}

// ---- The link -------------------------------------------------------------------------------------------------

TEST_F(PresupuestoDetalle, CopiarEnlace) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        QString portapapeles;  // empty: untouched
        QString snack;
    };
    // The last row answers 200 with an address that is not a web one: the request succeeds, yet
    // nothing may reach the clipboard and the person is told why. The failed row shows the
    // server's own message after the fixed prefix.
    const Caso casos[] = {
        {"copiado", FakeResponse::json(200, enlace("https://presupuestos.example/p/abc", "https://wa.me/?text=x")),
         QStringLiteral("https://presupuestos.example/p/abc"),
         QStringLiteral("Enlace copiado. Pegalo en un mail o mensaje.")},
        {"falla", FakeResponse::json(422, Json{{"message", "El presupuesto está anulado."}}), QString(),
         QStringLiteral("No se pudo crear el enlace: El presupuesto está anulado.")},
        {"dirección local", FakeResponse::json(200, enlace("file:///etc/passwd", "https://wa.me/?text=x")), QString(),
         QStringLiteral("No se pudo crear el enlace: la dirección que mandó el servidor no es segura.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The clipboard is shared by all the rows, so it is emptied before each one. The counter
        // is zeroed after setText(), so that whatever this cleaning adds to it does not count as a
        // write by the page.
        portapapeles.setText(QString());
        portapapeles.writes = 0;
        auto* d = mostrar(presupuesto());
        backend.on("POST", "/presupuestos/p-1/enlace", caso.respuesta);
        tocar(d, "copiarEnlace");
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.snack);
        EXPECT_EQ(portapapeles.text(), caso.portapapeles);
        // The count separates "left alone" from "written with an empty text", which comparing the
        // text alone cannot do.
        EXPECT_EQ(portapapeles.writes, caso.portapapeles.isEmpty() ? 0 : 1);
        EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/enlace"), 1);
        EXPECT_TRUE(backend.requestsTo("POST", "/presupuestos/p-1/enlace").first().body.isEmpty());
        EXPECT_TRUE(navegador.launched.isEmpty());
    }
}

TEST_F(PresupuestoDetalle, ElEnlacePedidoRecargaElAviso) {
    auto* d = mostrar(presupuesto());
    // The quote's answer changes only when the POST arrives, so the notice can appear in no other
    // way than by reading the quote again after the link was made. The two GETs expected at the
    // end are the first load and that one.
    backend.on("POST", "/presupuestos/p-1/enlace", [&](const FakeRequest&) {
        backend.on("GET", "/presupuestos/p-1",
                   FakeResponse::json(200, presupuesto({{"enlace", "https://presupuestos.example/p/abc"}})));
        return FakeResponse::json(200, enlace("https://presupuestos.example/p/abc", "https://wa.me/?text=x"));
    });
    tocar(d, "copiarEnlace");
    ASSERT_TRUE(esperarHasta([&] { return hijo(d, "AvisoCliente") != nullptr; }));
    EXPECT_EQ(texto(hijo(d, "AvisoCliente"), "texto"), QStringLiteral("Enviado: el cliente todavía no lo abrió."));
    EXPECT_EQ(pedidos("GET", "/presupuestos/p-1"), 2);
}

TEST_F(PresupuestoDetalle, WhatsAppAbreSoloDireccionesSeguras) {
    struct Caso {
        const char* whatsapp;
        bool abre;
    };
    // The link in the answer is a good one in each row, so only the WhatsApp address decides the
    // result. These rows follow the same rule as PresupuestoDirecciones, here through the button
    // and down to the launcher.
    const Caso casos[] = {
        {"https://wa.me/5491155550000?text=Te%20paso%20el%20presupuesto", true},
        {"whatsapp://send?phone=5491155550000&text=Hola", true},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"/usr/bin/xterm", false},
        {"http://wa.me/5491155550000", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.whatsapp);
        navegador.launched.clear();
        auto* d = mostrar(presupuesto());
        backend.on("POST", "/presupuestos/p-1/enlace",
                   FakeResponse::json(200, enlace("https://presupuestos.example/p/abc", caso.whatsapp)));
        navegador.result = false;  // the launcher's answer is not used
        tocar(d, "enviarWhatsApp");
        ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/presupuestos/p-1/enlace") == 1; }));
        // The answer is read on its worker: wait for what it leads to.
        ASSERT_TRUE(esperarHasta([&] { return !navegador.launched.isEmpty() || !snack().isEmpty(); }));
        // A few more turns of the loop, so that a second launch or a late message would be caught
        // by the checks that follow.
        procesarEventos(20);
        if (caso.abre) {
            ASSERT_EQ(navegador.launched.size(), 1);
            // Compared as a QUrl, which shows the address reached the launcher whole, with its
            // phone and text.
            EXPECT_EQ(navegador.launched.first(), QUrl(QString::fromLatin1(caso.whatsapp)));
            EXPECT_EQ(snack(), QString());
        } else {
            EXPECT_TRUE(navegador.launched.isEmpty());
            EXPECT_EQ(snack(),
                      QStringLiteral("No se pudo abrir WhatsApp: la dirección que mandó el servidor no es segura."));
        }
        // Sending by WhatsApp and copying use the same request; this one must leave the clipboard
        // as it was.
        EXPECT_TRUE(portapapeles.text().isEmpty());
    }
}

// ---- The document ---------------------------------------------------------------------------------------------

TEST_F(PresupuestoDetalle, ImprimirYCompartirConElNombreDelArchivo) {
    // A voided quote is used on purpose: its document can still be printed and shared.
    auto* d = mostrar(presupuesto({{"estado", "anulado"}}));
    tocar(d, "imprimir");
    // The document is made after the click returns, so its arrival at the printing fake is
    // awaited. The same wait is needed for sharing.
    ASSERT_TRUE(esperarHasta([&] { return impresion.printed.size() == 1; }));
    EXPECT_EQ(impresion.printed.first().name, QStringLiteral("Presupuesto 12 - Forrajería Sur  Norte.pdf"));
    EXPECT_TRUE(impresion.printed.first().bytes.startsWith("%PDF-"));
    EXPECT_EQ(impresion.printed.first().paintedPages, 1);
    tocar(d, "compartirPdf");
    ASSERT_TRUE(esperarHasta([&] { return impresion.shared.size() == 1; }));
    EXPECT_EQ(impresion.shared.first().name, QStringLiteral("Presupuesto 12 - Forrajería Sur  Norte.pdf"));
    EXPECT_TRUE(impresion.shared.first().bytes.startsWith("%PDF-"));
    EXPECT_FALSE(d->ocupado());

    // A failing print service ends the action without a word.
    impresion.failure = PlatformException(QStringLiteral("write_failed"), QStringLiteral("No se pudo escribir"));
    tocar(d, "compartirPdf");
    ASSERT_TRUE(esperarHasta([&] { return impresion.shared.size() == 2; }));
    procesarEventos(10);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(nav()->top(), d);
}

TEST_F(PresupuestoDetalle, ElDocumentoLlevaElLogoDelComercio) {
    // The logo hangs from the fake backend's own address, so its download is answered by the route
    // below and can be counted.
    const QString logo = backend.rootUrl() + QStringLiteral("/logos/comercio.png");
    auto* d = mostrar(presupuesto(
        {{"comercio", Json{{"nombre_comercio", "Veterinaria del Sol"}, {"logo_url", logo.toStdString()}}}}));
    backend.on("GET", "/logos/comercio.png", FakeResponse::bytes(200, QByteArray("no es una imagen"), "image/png"));
    tocar(d, "imprimir");
    ASSERT_TRUE(esperarHasta([&] { return impresion.printed.size() == 1; }));
    EXPECT_EQ(pedidos("GET", "/logos/comercio.png"), 1);
    // Bytes that are not a picture leave the document without a logo, never without the document.
    EXPECT_TRUE(impresion.printed.first().bytes.startsWith("%PDF-"));
}

// ---- Duplicate ------------------------------------------------------------------------------------------------

TEST_F(PresupuestoDetalle, DuplicarAbreElNuevoEnSuLugar) {
    // The quote is expired, the case in which the notice advises a duplicate, so expiry must not
    // stand in its way.
    auto* d = mostrar(presupuesto({{"vencido", true}}));
    // The new page loads "p-2" by itself once it opens, so this route has to exist before the copy
    // is asked for.
    backend.on("GET", "/presupuestos/p-2", FakeResponse::json(200, presupuesto({{"id", "p-2"}, {"numero", 13}})));
    // The checks sit inside the handler because it runs while the request is under way, the only
    // moment the page is busy. Actions that change the quote or make something from it are off,
    // while printing stays on.
    backend.on("POST", "/presupuestos/p-1/duplicar", [&](const FakeRequest&) {
        EXPECT_TRUE(d->ocupado());
        EXPECT_FALSE(d->accionDuplicar()->isEnabled());
        EXPECT_FALSE(hijo<QPushButton>(d, "convertirEnVenta")->isEnabled());
        EXPECT_TRUE(hijo<QPushButton>(d, "imprimir")->isEnabled());
        return FakeResponse::json(201, presupuesto({{"id", "p-2"}, {"numero", 13}}));
    });
    tocar(d->accionDuplicar());
    auto* nuevo = qobject_cast<PresupuestoDetailScreen*>(nav()->top());
    // Old and new page are of the same class, so the class alone would match at once; the id is
    // what tells that the new one has arrived.
    ASSERT_TRUE(esperarHasta([&] {
        nuevo = qobject_cast<PresupuestoDetailScreen*>(nav()->top());
        return nuevo && nuevo->presupuestoId() == QStringLiteral("p-2");
    }));
    EXPECT_EQ(nav()->depth(), 2);  // back leads to the page that opened the first one
    EXPECT_EQ(snack(), QStringLiteral("Se creó el presupuesto #13 con los precios de hoy."));
    // The body carries a single field, the id made on this side for the copy; everything else is
    // taken by the server from the quote in the address.
    const Json cuerpo = backend.requestsTo("POST", "/presupuestos/p-1/duplicar").first().json();
    EXPECT_TRUE(testing_support::conIdPrimero(cuerpo));
    EXPECT_EQ(cuerpo.size(), 1u);
    ASSERT_TRUE(esperarHasta([&] { return nuevo->panel()->pagina() == AsyncPane::Pagina::datos; }));
    EXPECT_EQ(texto(nuevo, "numero"), QStringLiteral("Presupuesto #13"));
}

// A plain server error leaves everything ready for another try: same page, not busy, button
// enabled. Only the start of the message is compared, as the rest depends on how a 500 is worded.
TEST_F(PresupuestoDetalle, UnDuplicadoFallidoDejaLaPagina) {
    auto* d = mostrar(presupuesto());
    backend.on("POST", "/presupuestos/p-1/duplicar", FakeResponse::json(500, Json{{"message", "Error interno"}}));
    tocar(d->accionDuplicar());
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_TRUE(snack().startsWith(QStringLiteral("No se pudo duplicar: ")));
    EXPECT_EQ(nav()->top(), d);
    EXPECT_FALSE(d->ocupado());
    EXPECT_TRUE(d->accionDuplicar()->isEnabled());
}

// The copy may have been made although its answer was lost: the list is read again and the person told to check it.
// Duplicating again from the page is the same copy tried again, with the same id.
TEST_F(PresupuestoDetalle, UnDuplicadoSinRespuestaRecargaLaListaYLoDice) {
    auto* d = mostrar(presupuesto());
    backend.on(
        "GET", "/presupuestos",
        FakeResponse::json(200, Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
    // The list is read once beforehand so that there is something to refresh. If the page did not
    // mark it as stale, the second read further down would return the kept value and the count
    // would stay at 1.
    testing_support::esperar(c->container().read(presupuestosListProvider.future()));
    backend.on("POST", "/presupuestos/p-1/duplicar", FakeResponse::drop());
    tocar(d->accionDuplicar());
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(
        snack(),
        QStringLiteral("No sabemos si el presupuesto quedó registrado: revisá la lista antes de intentar de nuevo."));
    EXPECT_EQ(nav()->top(), d);
    testing_support::esperar(c->container().read(presupuestosListProvider.future()));
    EXPECT_EQ(backend.requestsTo("GET", "/presupuestos").size(), 2);
    // The message can appear before the action has finished. Pressing earlier would meet a
    // disabled button, and tocar() asserts that it is enabled.
    ASSERT_TRUE(esperarHasta([&] { return !d->ocupado(); }));
    tocar(d->accionDuplicar());
    ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/presupuestos/p-1/duplicar") == 2 && !d->ocupado(); }));
    const auto enviados = backend.requestsTo("POST", "/presupuestos/p-1/duplicar");
    // Checked first so that the equality below cannot hold between two missing ids.
    EXPECT_FALSE(testing_support::idEnviado(enviados[0].json()).isEmpty());
    EXPECT_EQ(testing_support::idEnviado(enviados[1].json()), testing_support::idEnviado(enviados[0].json()));
}

// ---- Conversion -----------------------------------------------------------------------------------------------

TEST_F(PresupuestoDetalle, ConvertirEnEfectivoAbreLaVenta) {
    auto* d = mostrar(presupuesto());
    // The sale's page makes these two reads when it opens, so both are answered before converting.
    backend.on("GET", "/ventas/v-9", FakeResponse::json(200, ventaConvertida()));
    backend.on("GET", "/ventas/v-9/notas-credito", FakeResponse::json(200, Json::array()));
    backend.on("POST", "/presupuestos/p-1/convertir-venta", FakeResponse::json(201, ventaConvertida()));
    convertirCon(d, QStringLiteral("efectivo"));
    VentaDetailScreen* venta = nullptr;
    ASSERT_TRUE(esperarHasta([&] { return (venta = qobject_cast<VentaDetailScreen*>(nav()->top())) != nullptr; }));
    EXPECT_EQ(venta->ventaId(), QStringLiteral("v-9"));
    // Still 2: the sale takes the quote's place, so going back leads to the page under it and not
    // to a quote that can no longer be converted.
    EXPECT_EQ(nav()->depth(), 2);
    EXPECT_EQ(snack(), QString());
    const auto enviados = backend.requestsTo("POST", "/presupuestos/p-1/convertir-venta");
    ASSERT_EQ(enviados.size(), 1);
    // Four fields in all: the id of the operation, the kind of receipt, the payment method and the
    // device. The size check makes a new field in the body fail here until it is added to the
    // test.
    const Json cuerpo = enviados.first().json();
    EXPECT_EQ(cuerpo["tipo_comprobante"], "X");
    EXPECT_EQ(cuerpo["forma_pago"], "efectivo");
    ASSERT_TRUE(cuerpo["device_id"].is_string());
    EXPECT_FALSE(cuerpo["device_id"].get<std::string>().empty());
    EXPECT_TRUE(testing_support::conIdPrimero(cuerpo));
    EXPECT_EQ(cuerpo.size(), 4u);
}

// The sale lands in this device's register whatever it is paid with: the register is read again, as the customer's
// account is. When the answer is lost, whose account moved is not known: every customer's account is read again.
TEST_F(PresupuestoDetalle, ConvertirReleeLaCajaYSinRespuestaTodasLasCuentas) {
    // The last column is the total of reads of the other customer's account: 1 is just the one
    // made before converting, and 2 means it was read again.
    const struct {
        const char* nombre;
        FakeResponse respuesta;
        int lecturasDeOtraCuenta;
    } casos[] = {
        {"convertida", FakeResponse::json(201, ventaConvertida()), 1},
        {"sin respuesta", FakeResponse::drop(), 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto* d = mostrar(presupuesto());
        // Having no open register is answered with a 404; for this test it counts as a read like
        // any other, since only the number of requests matters.
        backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "No hay caja abierta"}}));
        backend.on("GET", "/ventas/v-9", FakeResponse::json(200, ventaConvertida()));
        backend.on("GET", "/ventas/v-9/notas-credito", FakeResponse::json(200, Json::array()));
        backend.on(
            "GET", "/clientes/c-3/cuenta-corriente",
            FakeResponse::json(
                200, Json{{"saldo", 0},
                          {"limite", nullptr},
                          {"movimientos",
                           Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}}}));
        // The two subscriptions must stay in scope: a provider that is being listened to reads
        // again when it is invalidated, while one nobody listens to could wait until somebody
        // asks.
        auto caja = c->container().listen(cajaControllerProvider, [](const auto&) {});
        auto cuenta = c->container().listen(clienteCuentaCorrienteProvider(QStringLiteral("c-3")), [](const auto&) {});
        // Both first reads must have arrived, and the register's must have settled, before
        // converting. Otherwise a refresh could mix with a first read still under way and the
        // counts would mean nothing.
        ASSERT_TRUE(esperarHasta([&] {
            return pedidos("GET", "/caja/actual") == 1 && pedidos("GET", "/clientes/c-3/cuenta-corriente") == 1 &&
                   !c->container().read(cajaControllerProvider).isLoading();
        }));
        procesarEventos(10);
        backend.on("POST", "/presupuestos/p-1/convertir-venta", caso.respuesta);
        convertirCon(d, QStringLiteral("efectivo"));
        EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/caja/actual") == 2; }));
        // c-3 is another customer than the quote's: only a lost answer reads it again (awaited; its absence is looked
        // for after a few turns of the loop).
        esperarHasta([&] { return pedidos("GET", "/clientes/c-3/cuenta-corriente") >= caso.lecturasDeOtraCuenta; });
        // The lost-answer row has already waited for its second read; for the other row these
        // turns give an unwanted one the chance to appear before the count is checked.
        procesarEventos(20);
        EXPECT_EQ(pedidos("GET", "/clientes/c-3/cuenta-corriente"), caso.lecturasDeOtraCuenta);
    }
}

// A conversion whose answer was lost may have made the sale; converting again is refused because the quote is
// converted already: the quote, read again, names its sale, and that sale's page opens as if the first answer had come.
TEST_F(PresupuestoDetalle, ReconvertirTrasUnaRespuestaPerdidaAbreLaVentaHecha) {
    auto* d = mostrar(presupuesto());
    backend.on("POST", "/presupuestos/p-1/convertir-venta", FakeResponse::drop());
    convertirCon(d, QStringLiteral("efectivo"));
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(),
              QStringLiteral("No sabemos si la venta quedó registrada: revisá la lista antes de intentar de nuevo."));
    // The quote is read again (here, not converted yet: the sale had not been made when it was read).
    ASSERT_TRUE(esperarHasta([&] {
        return !d->ocupado() && pedidos("GET", "/presupuestos/p-1") == 2 &&
               d->panel()->pagina() == AsyncPane::Pagina::datos;
    }));
    procesarEventos(10);
    // From here the server behaves as if the first attempt had gone through: converting is
    // refused, and the quote read again says it is converted and names its sale. These replace the
    // earlier routes and so must come after the first attempt and its reload.
    backend.on("POST", "/presupuestos/p-1/convertir-venta",
               FakeResponse::json(422, Json{{"message", "El presupuesto ya fue convertido."}}));
    backend.on("GET", "/presupuestos/p-1",
               FakeResponse::json(200, presupuesto({{"estado", "convertido"}, {"venta_id", "v-9"}})));
    backend.on("GET", "/ventas/v-9", FakeResponse::json(200, ventaConvertida()));
    backend.on("GET", "/ventas/v-9/notas-credito", FakeResponse::json(200, Json::array()));
    // A different payment method is chosen this time, and the page must still end in "v-9", the
    // sale named by the quote, and not show the refusal as a failure.
    convertirCon(d, QStringLiteral("tarjeta"));
    VentaDetailScreen* venta = nullptr;
    ASSERT_TRUE(esperarHasta([&] { return (venta = qobject_cast<VentaDetailScreen*>(nav()->top())) != nullptr; }));
    EXPECT_EQ(venta->ventaId(), QStringLiteral("v-9"));
    EXPECT_EQ(nav()->depth(), 2);
    EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/convertir-venta"), 2);
}

// Three ways of ending the dialog without a sale: a refused choice, the cancel button and the
// Escape key. In all of them nothing is sent, no dialog stays open and the page is free again.
TEST_F(PresupuestoDetalle, LoQueNoLlegaAConvertir) {
    struct Caso {
        const char* nombre;
        Json extra;
        std::function<void(PresupuestoDetalle*, PresupuestoDetailScreen*)> accion;
        QString snack;
    };
    // Makes the action of a row: open the dialog, press the chip with that code, then confirm or
    // cancel. The inner lambda copies both values, so it outlives the call that made it.
    const auto elegir = [](const char* codigo, bool confirmar) {
        return [codigo, confirmar](PresupuestoDetalle* t, PresupuestoDetailScreen* d) {
            tocar(d, "convertirEnVenta");
            ConvertirEnVentaDialog* dlg = t->dialogoDeConversion();
            ASSERT_NE(dlg, nullptr);
            for (QAbstractButton* b : dlg->selector()->botones())
                if (b->property("codigo").toString() == QString::fromLatin1(codigo)) tocar(b);
            if (confirmar)
                tocar(dlg->botonConfirmar());
            else
                tocar(dlg->botonCancelar());
        };
    };
    // Credit needs a customer to charge, so the first row does press "Confirmar" and the page
    // itself refuses, with a message and no request. Giving up, by button or by key, says nothing.
    const Caso casos[] = {
        {"cuenta corriente sin cliente", Json{{"cliente", nullptr}}, elegir("cuenta_corriente", true),
         QStringLiteral("Este presupuesto no tiene cliente asociado, no se puede facturar a cuenta corriente.")},
        {"cancelar", Json::object(), elegir("tarjeta", false), QString()},
        {"descartar", Json::object(),
         [](PresupuestoDetalle* t, PresupuestoDetailScreen* d) {
             tocar(d, "convertirEnVenta");
             ASSERT_NE(t->dialogoDeConversion(), nullptr);
             QTest::keyClick(t->dialogoDeConversion(), Qt::Key_Escape);
             procesarEventos();
         },
         QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto* d = mostrar(presupuesto(caso.extra));
        // The route would answer with a sale, so a request sent by mistake would have visible
        // consequences besides the count.
        backend.on("POST", "/presupuestos/p-1/convertir-venta", FakeResponse::json(201, ventaConvertida()));
        caso.accion(this, d);
        procesarEventos(20);
        EXPECT_EQ(dialogos()->abiertos(), 0);
        EXPECT_EQ(snack(), caso.snack);
        EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/convertir-venta"), 0);
        EXPECT_EQ(nav()->top(), d);
        EXPECT_FALSE(d->ocupado());
    }
}

TEST_F(PresupuestoDetalle, UnaConversionRechazadaDejaLaPagina) {
    auto* d = mostrar(presupuesto({{"cliente", nullptr}}));
    // The refusal brings the same sentence as general message and as field error; the snack must
    // show it once, after the prefix.
    backend.on("POST", "/presupuestos/p-1/convertir-venta",
               FakeResponse::json(422, Json{{"message", "No hay una caja abierta."},
                                            {"errors", Json{{"caja", Json::array({"No hay una caja abierta."})}}}}));
    convertirCon(d, QStringLiteral("tarjeta"));  // without a customer, any other method is sent
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo convertir: No hay una caja abierta."));
    EXPECT_EQ(nav()->top(), d);
    EXPECT_FALSE(d->ocupado());
    EXPECT_TRUE(hijo<QPushButton>(d, "convertirEnVenta")->isEnabled());
    EXPECT_EQ(backend.requestsTo("POST", "/presupuestos/p-1/convertir-venta").first().json()["forma_pago"], "tarjeta");
}

TEST_F(PresupuestoDetalle, UnaSegundaConfirmacionNoConvierteDosVeces) {
    auto* d = mostrar(presupuesto());
    backend.on("GET", "/ventas/v-9", FakeResponse::json(200, ventaConvertida()));
    backend.on("GET", "/ventas/v-9/notas-credito", FakeResponse::json(200, Json::array()));
    FakeResponse lenta = FakeResponse::json(201, ventaConvertida());
    // The delay holds the request open long enough to look at the busy page and try again before
    // the answer comes.
    lenta.delay = 300ms;
    backend.on("POST", "/presupuestos/p-1/convertir-venta", lenta);
    convertirCon(d, QStringLiteral("efectivo"));
    ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/presupuestos/p-1/convertir-venta") == 1; }));
    EXPECT_TRUE(d->ocupado());
    // Everything that would change the quote is off while it converts; sharing the document is
    // not, since it only reads it.
    EXPECT_FALSE(hijo<QPushButton>(d, "convertirEnVenta")->isEnabled());
    EXPECT_FALSE(hijo<QPushButton>(d, "anular")->isEnabled());
    EXPECT_FALSE(d->accionEditar()->isEnabled());
    EXPECT_TRUE(hijo<QPushButton>(d, "compartirPdf")->isEnabled());
    // The press that still reaches the page (a key, a queued click) opens nothing and sends nothing.
    d->convertirAVenta();
    // Called directly because a disabled button cannot be clicked. It shows that the methods check
    // the busy state themselves and do not rely on the buttons being off.
    d->anular();
    procesarEventos(10);
    EXPECT_EQ(dialogos()->abiertos(), 0);
    ASSERT_TRUE(esperarHasta([&] { return qobject_cast<VentaDetailScreen*>(nav()->top()) != nullptr; }));
    EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/convertir-venta"), 1);
    EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/anular"), 0);
}

// The server may finish the sale after the person has left, but the answer must not drag them to
// the sale's page or show a message about a page they closed. Note that `d` is not used after
// going back, as the page may no longer exist.
TEST_F(PresupuestoDetalle, SalirMientrasConvierteNoAbreNadaDespues) {
    auto* d = mostrar(presupuesto());
    FakeResponse lenta = FakeResponse::json(201, ventaConvertida());
    lenta.delay = 200ms;
    backend.on("POST", "/presupuestos/p-1/convertir-venta", lenta);
    convertirCon(d, QStringLiteral("efectivo"));
    ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/presupuestos/p-1/convertir-venta") == 1; }));
    QWidget* primera = nav()->pages().first();
    tocar(d->barra()->botonVolver());
    ASSERT_EQ(nav()->top(), primera);
    // The loop runs for 500 ms against a delay of 200, so the answer has had time to arrive and be
    // handled before the checks.
    procesarEventos(500);  // past the answer's delay
    EXPECT_EQ(nav()->top(), primera);
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(snack(), QString());
}

// ---- Voiding --------------------------------------------------------------------------------------------------

TEST_F(PresupuestoDetalle, AnularConMotivoRecargaYMuestraElMotivo) {
    auto* d = mostrar(presupuesto());
    const Json anulado = presupuesto({{"estado", "anulado"}, {"motivo_anulacion", "Cliente desistió"}});
    // The quote turns voided on the server only when the request arrives, so the reason can appear
    // on the page only through the reload that follows.
    backend.on("POST", "/presupuestos/p-1/anular", [&, anulado](const FakeRequest&) {
        EXPECT_TRUE(d->ocupado());
        backend.on("GET", "/presupuestos/p-1", FakeResponse::json(200, anulado));
        return FakeResponse::json(200, anulado);
    });
    // Typed with spaces around it to see them trimmed: the body checked below must hold exactly
    // "Cliente desistió" and no other field.
    anularCon(d, QStringLiteral("  Cliente desistió "));
    ASSERT_TRUE(esperarHasta([&] { return hijo(d, "motivoAnulacion") != nullptr; }));
    EXPECT_EQ(texto(d, "motivoAnulacion"), QStringLiteral("Motivo de anulación: Cliente desistió"));
    const auto enviados = backend.requestsTo("POST", "/presupuestos/p-1/anular");
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados.first().json(), (Json{{"motivo", "Cliente desistió"}}));
    EXPECT_EQ(nav()->top(), d);
    EXPECT_EQ(snack(), QString());
    EXPECT_FALSE(d->ocupado());
    EXPECT_EQ(acciones(d), QStringList({"accionDuplicar", "imprimir", "compartirPdf"}));
}

// A reason of only spaces is empty once trimmed, so it counts the same as none: the dialog closes
// and nothing is sent. The third round leaves through cancel. The route would succeed, so zero
// requests is the page's own doing.
TEST_F(PresupuestoDetalle, AnularSinMotivoOConEspaciosNoEnviaNada) {
    auto* d = mostrar(presupuesto());
    backend.on("POST", "/presupuestos/p-1/anular", FakeResponse::json(200, presupuesto({{"estado", "anulado"}})));
    anularCon(d, QStringLiteral("   "));
    anularCon(d, QString());
    tocar(d, "anular");
    ASSERT_NE(dialogoDeAnulacion(), nullptr);
    tocar(dialogoDeAnulacion()->botonCancelar());
    procesarEventos(10);
    EXPECT_EQ(dialogos()->abiertos(), 0);
    EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/anular"), 0);
    EXPECT_FALSE(d->ocupado());
}

TEST_F(PresupuestoDetalle, UnaAnulacionFallidaYUnaSegundaMientrasCorre) {
    auto* d = mostrar(presupuesto());
    FakeResponse lenta = FakeResponse::json(422, Json{{"message", "Ya fue convertido."}});
    // Leaves 200 ms in which the voiding is under way, enough for the direct calls below to meet a
    // busy page.
    lenta.delay = 200ms;
    backend.on("POST", "/presupuestos/p-1/anular", lenta);
    anularCon(d, QStringLiteral("Error de carga"));
    ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/presupuestos/p-1/anular") == 1; }));
    EXPECT_FALSE(hijo<QPushButton>(d, "anular")->isEnabled());
    // Both calls go around the disabled buttons. One busy state covers all the actions, so while a
    // voiding runs neither a second voiding nor a duplicate may start.
    d->anular();
    d->duplicar();
    procesarEventos(10);
    EXPECT_EQ(dialogos()->abiertos(), 0);
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo anular: Ya fue convertido."));
    EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/anular"), 1);
    EXPECT_EQ(pedidos("POST", "/presupuestos/p-1/duplicar"), 0);
    EXPECT_FALSE(d->ocupado());
    EXPECT_TRUE(hijo<QPushButton>(d, "anular")->isEnabled());
}

// ---- Edit and session -----------------------------------------------------------------------------------------

TEST_F(PresupuestoDetalle, EditarAbreElFormularioYAlVolverRecarga) {
    auto* d = mostrar(presupuesto());
    tocar(d->accionEditar());
    ASSERT_TRUE(esperarHasta([&] { return nav()->top()->objectName() == QStringLiteral("PresupuestoFormScreen"); }));
    // The form is left without saving anything, and the quote is read again all the same: coming
    // back is enough, the page does not ask whether something changed.
    nav()->pop();
    ASSERT_TRUE(esperarHasta([&] { return pedidos("GET", "/presupuestos/p-1") == 2; }));
    EXPECT_EQ(nav()->top(), d);
}

TEST_F(PresupuestoDetalle, SinSesionVuelveAlIngreso) {
    mostrar(presupuesto());
    // The session is emptied straight in the controller, as if it had ended while the page was
    // open. Without a button pressed or a request answered, the login screen must take the top
    // place.
    c->container().read(authControllerProvider.notifier()).setState(Sesion::data(std::nullopt));
    ASSERT_TRUE(esperarHasta([&] { return nav()->top()->objectName() == QStringLiteral("LoginScreen"); }));
}

}  // namespace
