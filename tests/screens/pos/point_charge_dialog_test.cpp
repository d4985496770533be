// The Point charge dialog in a real window over the fake backend, its 2 s poll driven by fake timers.
#include "screens/pos/point_charge_dialog.h"

#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/widgets/ui_fixture.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using namespace std::chrono_literals;
using Etapa = PointChargeDialog::Etapa;

// Paths under which the fake backend registers replies and counts requests. kEstado ends in
// "pi-9", the id that SetUp's creation reply hands out, so status reads (GET) and cancels (DELETE)
// of that charge both land on it.
const QString kDevices = QStringLiteral("/tenant/mercadopago/devices");
const QString kIntent = QStringLiteral("/tenant/mercadopago/payment-intent");
const QString kEstado = QStringLiteral("/tenant/mercadopago/payment-intent/pi-9");
// This text and the next are compared whole with the labels on screen, so a change of wording in
// the dialog has to be repeated here.
const QString kEsperando = QStringLiteral("Esperando que el cliente pase la tarjeta en el Point...");
const QString kCobroAbierto = QStringLiteral(
    "El cobro puede seguir abierto: cancelalo en el Point antes de cerrar. Si la tarjeta ya se cobró, no vuelvas a "
    "cobrar y tocá \"Registrar sin Point\".");

// Builds the body of a terminals answer: ids in PDV mode go under "devices" and the rest under
// "otros_dispositivos". Both start as arrays, so an empty list is sent as [] and not as null.
Json terminales(std::initializer_list<const char*> integradas, std::initializer_list<const char*> otras = {}) {
    Json d = Json::array(), o = Json::array();
    for (const char* id : integradas) d.push_back(Json{{"id", id}, {"operating_mode", "PDV"}});
    for (const char* id : otras) o.push_back(Json{{"id", id}, {"operating_mode", "STANDALONE"}});
    return Json{{"devices", d}, {"otros_dispositivos", o}};
}

FakeResponse estado(const char* status) { return FakeResponse::json(200, Json{{"status", status}}); }

const QString kCobros = QStringLiteral("/tenant/mercadopago/cobros");

// One row of the charges list. The order is a Json and not a string so that a row can carry null
// there, as "c-3" does.
Json cobro(const char* id, const char* terminal, qint64 monto, Json orden,
           const char* creado = "2025-03-04T13:00:00Z") {
    return Json{{"id", id},
                {"monto", monto},
                {"estado", "esperando"},
                {"terminal_id", terminal},
                {"created_at", creado},
                {"venta", nullptr},
                {"usuario", nullptr},
                {"mp_order_id", std::move(orden)},
                {"mp_payment_id", nullptr}};
}

// The waiting charges: on another terminal, for another amount, without an order, and two of this charge's
// terminal and amount, the newer "pi-7".
FakeResponse cobrosEsperando() {
    // For terminal T1 and 125050, "c-1" fails on the terminal, "c-2" on the amount and "c-3" on
    // the missing order. Between the two left, 13:01 beats 12:59, so the tests expect "pi-7". The
    // newer one is listed last, so taking the first match would give "pi-6" and fail.
    const Json data =
        Json::array({cobro("c-1", "T2", 125050, "pi-x"), cobro("c-2", "T1", 999, "pi-y"),
                     cobro("c-3", "T1", 125050, nullptr), cobro("c-4", "T1", 125050, "pi-6", "2025-03-04T12:59:00Z"),
                     cobro("c-5", "T1", 125050, "pi-7", "2025-03-04T13:01:00Z")});
    return FakeResponse::json(200, Json{{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", 5}});
}

// A readable list in which no row has both T1 and 125050. It stands for "surely nothing waiting",
// which the dialog must tell apart from a search that failed.
FakeResponse ningunCobroEsperando() {
    const Json data = Json::array({cobro("c-1", "T2", 125050, "pi-x"), cobro("c-2", "T1", 999, "pi-y")});
    return FakeResponse::json(200, Json{{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", 2}});
}

// Each test sets the backend replies, opens the dialog with abrir() and moves time by hand through
// timers. Network answers still arrive in real time, so after each step a test waits with
// esperarHasta for the effect before it checks anything or advances again.
class PointChargeDialogTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        // The window has to be shown before a dialog opens: isVisible() is false for any widget
        // whose window is hidden, and the button and label checks rely on it.
        shell->resize(1280, 720);
        ui_test::mostrarActiva(shell.get());
        // Default replies for a charge that is created and cancelled without trouble. Tests that
        // need another answer register the same method and path again.
        backend.on("POST", kIntent, FakeResponse::json(200, Json{{"payment_intent_id", "pi-9"}}));
        backend.on("DELETE", kEstado, FakeResponse::json(200, Json::object()));
    }
    void TearDown() override {
        // The window goes first, while the backend, the timers and the container are still alive,
        // and the events it leaves queued are run before those members are destroyed.
        shell.reset();
        procesarEventos();
    }

    // terminalIncierta names the terminal on which an earlier charge may still be open; without it
    // the dialog starts a fresh charge.
    void abrir(qint64 monto = 125050, std::optional<QString> terminalIncierta = std::nullopt) {
        dialogo = new PointChargeDialog(monto, std::move(terminalIncierta));
        // Tests that open one dialog per case compare the whole list, so notices of the previous
        // case must not remain. The signals are connected before the dialog is shown, so a notice
        // sent during opening is recorded too.
        avisos.clear();
        QObject::connect(dialogo, &PointChargeDialog::cobroIncierto, dialogo,
                         [this](const QString& t) { avisos << QStringLiteral("incierto ") + t; });
        QObject::connect(dialogo, &PointChargeDialog::cobroAclarado, dialogo,
                         [this] { avisos << QStringLiteral("aclarado"); });
        // The outcome is captured and not awaited, so the test can go on driving the dialog while
        // it is open and look at resultado later.
        resultado = ui_test::capturar(shell->dialogos()->mostrarPara<QString>(dialogo));
        procesarEventos();
    }
    // One terminal, its intent created: the dialog polls from here.
    void esperandoPago() {
        // "Cancelar" turns on once the intent id is known, which makes it the sign that polling
        // has begun. Advancing the timers before that would not give the tick numbers the tests
        // count on.
        backend.on("GET", kDevices, FakeResponse::json(200, terminales({"T1"})));
        abrir();
        ASSERT_TRUE(esperarHasta([this] { return boton("cancelar")->isEnabled(); }));
    }
    bool enEtapa(Etapa e) {
        // dialogo becomes null when the dialog is destroyed, so a dialog that closes during the
        // wait makes this time out as false instead of being dereferenced.
        return esperarHasta([&] { return dialogo && dialogo->etapa() == e; });
    }
    // The next 2 s tick, and the status read it starts, answered and handled.
    void tick(int lecturasEsperadas) {
        // lecturasEsperadas is the running total of reads, not the number added by this tick. The
        // second wait matters as much as the first: a tick that falls while a read is in flight
        // starts no read, so returning early would throw off the next call's count. A dialog
        // already gone counts as done, since the answer may have closed it.
        timers.avanzar(2s);
        ASSERT_TRUE(esperarHasta([&] { return lecturas() == lecturasEsperadas; })) << lecturas();
        ASSERT_TRUE(esperarHasta([&] { return !dialogo || !dialogo->consultando(); }));
    }
    // The intent known ("Cancelar" on) and approved on the first poll: the dialog closes with it.
    void aprobadoAlPrimerTick(const QString& intentId) {
        // Expects a status reply of "approved" to be registered already for the intent. It does
        // not go through tick(), whose count covers "pi-9" alone, so it also serves the charges
        // found as "pi-7".
        ASSERT_TRUE(esperarHasta([this] { return boton("cancelar")->isEnabled(); }));
        EXPECT_EQ(dialogo->etapa(), Etapa::esperandoPago);
        timers.avanzar(2s);
        ASSERT_TRUE(enEtapa(Etapa::aprobado));
        timers.avanzar(600ms);
        ASSERT_TRUE(cerrado());
        EXPECT_EQ(resultado->valor, intentId);
    }
    // Counts since the last clearRequests(), so a loop that clears before each case starts again
    // from 0.
    int lecturas() const { return int(backend.requestsTo("GET", kEstado).size()); }
    QPushButton* boton(const char* nombre) const {
        // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function that
        // returns void.
        auto* b = dialogo->findChild<QPushButton*>(QString::fromLatin1(nombre));
        EXPECT_NE(b, nullptr) << nombre;
        return b;
    }
    bool muestra(const QString& texto) const {
        // Visibility is checked along with the text, so a label that exists but is hidden does not
        // pass for one the user sees.
        for (QLabel* l : dialogo->findChildren<QLabel*>())
            if (l->text() == texto && l->isVisible()) return true;
        return false;
    }
    QString mensajeDeError() const { return dialogo->findChild<QLabel*>(QStringLiteral("mensajeError"))->text(); }
    bool cerrado() {
        return esperarHasta([this] { return resultado->listo; });
    }

    // The order of these members matters: the container's overrides use backend and timers, and
    // members are destroyed in reverse, so both outlive the container and the window.
    FakeBackend backend;
    FakeTimerSource timers;
    // The timers are a member of the fixture, so the shared_ptr handed to the provider has a
    // deleter that does nothing; the default one would delete an object that was never allocated
    // with new.
    ScopedContainer c{
        ProviderContainerOptions{.retries = false},
        {apiClientProvider.overrideWith([this](Ref&) { return std::make_unique<ApiClient>(backend.baseUrl()); }),
         temporizadoresProvider.overrideWith(
             [this](Ref&) { return std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {}); })}};
    std::unique_ptr<AppShell> shell = std::make_unique<AppShell>();
    // A QPointer, since the dialog can be destroyed during a test; tick() and enEtapa() check it
    // for null.
    QPointer<PointChargeDialog> dialogo;
    // Three kinds of outcome: an intent id when the charge was approved, "manual" for
    // "registrarSinPoint", and nullopt when the dialog closed without a charge.
    std::shared_ptr<ui_test::Captura<std::optional<QString>>> resultado;
    QStringList avisos;  // what the dialog said of the charge: "incierto <terminal>", "aclarado"
};

TEST_F(PointChargeDialogTest, UnaTerminalVaDirectoAEsperarYCancelarSeHabilitaConElIntent) {
    backend.on("GET", kDevices, FakeResponse::json(200, terminales({"T1"})));
    // The 150 ms delay holds open the moment in which the dialog already waits for the card but
    // has no id to cancel. With an immediate answer the disabled button could be missed.
    backend.on("POST", kIntent, FakeResponse::json(200, Json{{"payment_intent_id", "pi-9"}}).withDelay(150ms));
    abrir(125050);
    ASSERT_TRUE(enEtapa(Etapa::esperandoPago));
    EXPECT_TRUE(muestra(kEsperando));
    EXPECT_TRUE(dialogo->findChildren<QPushButton*>(QStringLiteral("terminal")).isEmpty());
    EXPECT_FALSE(boton("cancelar")->isEnabled());  // no intent yet
    EXPECT_FALSE(boton("cerrar")->isVisible());

    ASSERT_TRUE(esperarHasta([this] { return boton("cancelar")->isEnabled(); }));
    // value(0) gives an empty request when none was recorded, so a missing POST shows up as a
    // failed comparison and not as an index out of range.
    const FakeRequest r = backend.requestsTo("POST", kIntent).value(0);
    EXPECT_EQ(r.json(), (Json{{"device_id", "T1"}, {"monto", 125050}}));
    EXPECT_EQ(lecturas(), 0);  // the first read waits for the first tick
}

TEST_F(PointChargeDialogTest, VariasTerminalesSeEligenDeLaLista) {
    backend.on("GET", kDevices, FakeResponse::json(200, terminales({"T1", "T2"})));
    abrir(9900);
    ASSERT_TRUE(enEtapa(Etapa::eligiendoDispositivo));
    EXPECT_TRUE(muestra(QStringLiteral("Elegí la terminal:")));
    const auto filas = dialogo->findChildren<QPushButton*>(QStringLiteral("terminal"));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1]->text(), QStringLiteral("T2"));
    QTest::mouseClick(filas[1], Qt::LeftButton);
    ASSERT_TRUE(enEtapa(Etapa::esperandoPago));
    // The stage changes before the POST has reached the backend, so the test waits for both
    // requests, the terminals and the creation, before it reads the body.
    ASSERT_TRUE(backend.waitForRequests(2));
    EXPECT_EQ(backend.requestsTo("POST", kIntent).value(0).json(), (Json{{"device_id", "T2"}, {"monto", 9900}}));
}

TEST_F(PointChargeDialogTest, AprobadoEnLaTerceraLecturaCierraConElIntent600msDespues) {
    esperandoPago();
    auto n = std::make_shared<int>(0);
    // Reads 1 and 2 answer "OPEN" and read 3 "approved". The counter is shared because the backend
    // keeps the handler after this function's locals are gone.
    backend.on("GET", kEstado, [n](const FakeRequest&) { return estado(++*n < 3 ? "OPEN" : "approved"); });
    tick(1);
    tick(2);
    EXPECT_EQ(dialogo->etapa(), Etapa::esperandoPago);
    tick(3);  // 6 s after the intent id arrived
    ASSERT_TRUE(enEtapa(Etapa::aprobado));
    EXPECT_TRUE(muestra(QStringLiteral("¡Pago aprobado!")));
    // 599 ms and then 1 ms pin the closing delay to exactly 600 ms: the dialog must still be open
    // after the first step and closed after the second.
    timers.avanzar(599ms);
    procesarEventos();
    EXPECT_FALSE(resultado->listo);
    timers.avanzar(1ms);
    ASSERT_TRUE(cerrado());
    EXPECT_EQ(resultado->valor, QStringLiteral("pi-9"));
    timers.avanzar(10s);
    procesarEventos();
    EXPECT_EQ(lecturas(), 3);  // no poll after the approval
}

// Both ways into the cancel, the 45th tick and the button, must follow the same path: one DELETE,
// then one more status read whose answer decides. "CANCELED" closes with nothing, "FINISHED"
// counts as paid, and "OPEN" leaves the warning up.
TEST_F(PointChargeDialogTest, CancelarYVerificarEnElTick45OAlTocarCancelar) {
    struct Caso {
        bool porTick45;
        const char* verificacion;  // the status read after the cancel
        std::optional<QString> resultado;
        bool advertencia;  // stays open with the open-charge warning
    };
    for (const Caso& caso : {Caso{true, "CANCELED", std::nullopt, false}, Caso{true, "OPEN", std::nullopt, true},
                             Caso{true, "FINISHED", QStringLiteral("pi-9"), false},
                             Caso{false, "CANCELED", std::nullopt, false}, Caso{false, "OPEN", std::nullopt, true}}) {
        SCOPED_TRACE(std::string(caso.porTick45 ? "tick 45 " : "Cancelar ") + caso.verificacion);
        // The previous case's requests are dropped and its dialog closed, so tick(1) below again
        // means the first read.
        backend.clearRequests();
        shell->dialogos()->cerrarTodos();
        esperandoPago();
        auto cancelado = std::make_shared<bool>(false);
        backend.on("DELETE", kEstado, [cancelado](const FakeRequest&) {
            *cancelado = true;
            return FakeResponse::json(200, Json::object());
        });
        // The status follows the cancel: "OPEN" until the DELETE has arrived, then the case's own
        // value. Answering that value from the start would end the polling before the cancel was
        // tried.
        backend.on("GET", kEstado,
                   [cancelado, v = caso.verificacion](const FakeRequest&) { return estado(*cancelado ? v : "OPEN"); });
        if (caso.porTick45) {
            // 44 ticks of 2 s are 88 s, so the cancel comes at 90 s. The macro is needed because
            // an ASSERT that fails inside tick() leaves only tick(), and the loop would carry on.
            for (int i = 1; i <= 44; ++i) ASSERT_NO_FATAL_FAILURE(tick(i));
            EXPECT_TRUE(backend.requestsTo("DELETE", kEstado).isEmpty());
            timers.avanzar(2s);  // the 45th: no read of its own, the cancel
        } else {
            ASSERT_NO_FATAL_FAILURE(tick(1));
            QTest::mouseClick(boton("cancelar"), Qt::LeftButton);
            // Checked straight after the click, with no events processed in between: the button
            // must lock at once so that a second click cannot send another cancel.
            EXPECT_EQ(boton("cancelar")->text(), QStringLiteral("Cancelando..."));
            EXPECT_FALSE(boton("cancelar")->isEnabled());
        }
        // Reads made before the cancel. The one that verifies it brings the total to 45 or 2, and
        // it must stay there.
        const int antes = caso.porTick45 ? 44 : 1;
        ASSERT_TRUE(esperarHasta([&] { return lecturas() == antes + 1; }));
        const auto borrados = backend.requestsTo("DELETE", kEstado);
        ASSERT_EQ(borrados.size(), 1);
        EXPECT_EQ(borrados[0].json(), (Json{{"device_id", "T1"}}));
        EXPECT_EQ(backend.requests().back().method, "GET");  // the verify comes after the cancel

        if (caso.advertencia) {
            ASSERT_TRUE(enEtapa(Etapa::error));
            EXPECT_EQ(mensajeDeError(), kCobroAbierto);
            // Only the last notice is compared, since others may have come earlier. On an empty
            // list the index is -1 and value() returns an empty string, so the check fails
            // cleanly.
            EXPECT_EQ(avisos.value(avisos.size() - 1),
                      QStringLiteral("incierto T1"));  // the sale looks for it next time
            EXPECT_TRUE(boton("registrarSinPoint")->isVisible());
            EXPECT_TRUE(boton("cerrar")->isVisible());
            QTest::mouseClick(boton("registrarSinPoint"), Qt::LeftButton);
            ASSERT_TRUE(cerrado());
            EXPECT_EQ(resultado->valor, QStringLiteral("manual"));
        } else {
            if (caso.resultado) {
                ASSERT_TRUE(enEtapa(Etapa::aprobado));  // charged after all: the sale goes on
                // Only the approved case has a closing delay to step over; after "CANCELED" the
                // dialog closes without the clock moving.
                timers.avanzar(600ms);
            }
            ASSERT_TRUE(cerrado());
            EXPECT_EQ(resultado->valor, caso.resultado);
        }
        timers.avanzar(10s);
        procesarEventos();
        EXPECT_EQ(lecturas(), antes + 1);  // the poll is over
    }
}

TEST_F(PointChargeDialogTest, UnaLecturaLentaNoSeSuperponePeroLosTicksCuentan) {
    esperandoPago();
    backend.on("GET", kEstado, FakeResponse::hang());
    // Three ticks pass while the first read hangs. Only one request may go out, yet all three
    // ticks count towards the limit of 45.
    for (int i = 0; i < 3; ++i) timers.avanzar(2s);  // a read that takes longer than 5 s
    ASSERT_TRUE(esperarHasta([this] { return lecturas() == 1; }));
    procesarEventos(20);
    EXPECT_EQ(lecturas(), 1);
    EXPECT_TRUE(dialogo->consultando());

    // The new reply is registered before the connections are cut, so that the read on the next
    // tick gets "OPEN" and does not hang again.
    backend.on("GET", kEstado, estado("OPEN"));
    backend.closeAllConnections();  // the slow read fails: ignored, the next tick reads again
    ASSERT_TRUE(esperarHasta([this] { return !dialogo->consultando(); }));
    EXPECT_EQ(dialogo->etapa(), Etapa::esperandoPago);
    // i is the tick number and i - 2 the total of reads: ticks 1 to 3 made one read between them,
    // so tick 4 makes the second and tick 44 the 42nd.
    for (int i = 4; i <= 44; ++i) ASSERT_NO_FATAL_FAILURE(tick(i - 2));
    EXPECT_TRUE(backend.requestsTo("DELETE", kEstado).isEmpty());
    timers.avanzar(2s);  // tick 45, counting the three of the slow read
    ASSERT_TRUE(esperarHasta([this] { return backend.requestsTo("DELETE", kEstado).size() == 1; }));
}

TEST_F(PointChargeDialogTest, EscapeYUnToqueAfueraNoLoCierran) {
    esperandoPago();
    // The key goes to the focused widget, as a real key press would, and to the dialog itself when
    // nothing has focus.
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : dialogo.data(), Qt::Key_Escape);
    // The dialog's parent is the surface behind it, and a point 5 pixels from its corner falls
    // outside the dialog.
    QWidget* fondo = dialogo->parentWidget();
    QTest::mouseClick(fondo, Qt::LeftButton, {}, QPoint(5, 5));
    procesarEventos(20);
    EXPECT_FALSE(resultado->listo);
    EXPECT_EQ(shell->dialogos()->abiertos(), 1);
    EXPECT_TRUE(backend.requestsTo("DELETE", kEstado).isEmpty());
}

TEST_F(PointChargeDialogTest, ActivaElModoIntegradoDeCadaTerminalUnaTrasOtra) {
    // No integrated terminal and two others. The space in "A 1" is there to show that the id is
    // percent-encoded in the path: rawPath must read "A%201".
    backend.on("GET", kDevices, FakeResponse::json(200, terminales({}, {"A 1", "B"})));
    abrir();
    ASSERT_TRUE(enEtapa(Etapa::activandoModo));
    EXPECT_TRUE(
        muestra(QStringLiteral("Tu Point todavía no puede recibir cobros desde la app. Hay que activarle el "
                               "modo integrado y después reiniciarlo.")));
    EXPECT_EQ(backend.requestsTo("GET", kDevices).size(), 2);  // the terminals, then the others
    // The delay keeps the first activation pending long enough to see the button disabled and
    // reading "Activando...".
    backend.onPrefix("POST", kDevices + QStringLiteral("/"), FakeResponse::json(200, Json::object()).withDelay(50ms));
    QTest::mouseClick(boton("activarModoIntegrado"), Qt::LeftButton);
    EXPECT_EQ(boton("activarModoIntegrado")->text(), QStringLiteral("Activando..."));
    EXPECT_FALSE(boton("activarModoIntegrado")->isEnabled());
    // Success ends in Etapa::error as well: that stage shows a message with the closing buttons,
    // and here the message is the instruction to restart the terminal.
    ASSERT_TRUE(enEtapa(Etapa::error));
    EXPECT_EQ(mensajeDeError(), QStringLiteral("Listo. Reiniciá el Point y volvé a tocar Cobrar."));
    QStringList rutas;
    // Read from the full request log, because the two activations go to different paths and their
    // order is part of what is checked.
    for (const FakeRequest& r : backend.requests())
        if (r.method == "POST") rutas << QString::fromLatin1(r.rawPath);
    EXPECT_EQ(rutas, (QStringList{QStringLiteral("/tenant/mercadopago/devices/A%201/modo-integrado"),
                                  QStringLiteral("/tenant/mercadopago/devices/B/modo-integrado")}));
    EXPECT_TRUE(boton("registrarSinPoint")->isVisible());
    EXPECT_TRUE(boton("cerrar")->isVisible());
    QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
    ASSERT_TRUE(cerrado());
    EXPECT_EQ(resultado->valor, std::nullopt);
}

TEST_F(PointChargeDialogTest, UnaActivacionFallidaCortaLaVuelta) {
    backend.on("GET", kDevices, FakeResponse::json(200, terminales({}, {"A", "B"})));
    // The 403 answers every activation, so if the round went on after "A" a second POST would be
    // recorded. The server's own "No autorizado" is not what the user is shown.
    backend.onPrefix("POST", kDevices + QStringLiteral("/"),
                     FakeResponse::json(403, Json{{"message", "No autorizado"}}));
    abrir();
    ASSERT_TRUE(enEtapa(Etapa::activandoModo));
    QTest::mouseClick(boton("activarModoIntegrado"), Qt::LeftButton);
    ASSERT_TRUE(enEtapa(Etapa::error));
    EXPECT_EQ(mensajeDeError(),
              QStringLiteral("No pudimos activar el modo integrado. Lo puede hacer el administrador del negocio."));
    // Leaves time for a second POST to turn up before they are counted.
    procesarEventos(20);
    int posts = 0;
    for (const FakeRequest& r : backend.requests()) posts += r.method == "POST";
    EXPECT_EQ(posts, 1);
}

// Each case breaks one step of the charge: listing the terminals, finding one, creating the
// intent, or the payment itself. Every failure must leave both ways out on screen, and "cerrar"
// must return no value.
TEST_F(PointChargeDialogTest, LasFallasTerminanEnLaEtapaDeError) {
    struct Caso {
        const char* nombre;
        FakeResponse terminales;
        FakeResponse intent;
        FakeResponse estado;
        QString mensaje;
    };
    const FakeResponse intentOk = FakeResponse::json(200, Json{{"payment_intent_id", "pi-9"}});
    for (const Caso& caso :
         {Caso{"terminales 500", FakeResponse::json(500, Json::object()), intentOk, estado("OPEN"),
               QStringLiteral("No pudimos consultar tus terminales Point.")},
          Caso{"terminales sin conexión", FakeResponse::drop(), intentOk, estado("OPEN"),
               QStringLiteral("No pudimos consultar tus terminales Point.")},
          Caso{"ninguna terminal", FakeResponse::json(200, terminales({})), intentOk, estado("OPEN"),
               QStringLiteral("No encontramos ninguna terminal Point en tu cuenta de Mercado Pago.")},
          Caso{"intent 422", FakeResponse::json(200, terminales({"T1"})), FakeResponse::json(422, Json::object()),
               estado("OPEN"), QStringLiteral("No pudimos iniciar el cobro en el Point.")},
          Caso{"rechazado", FakeResponse::json(200, terminales({"T1"})), intentOk, estado("REJECTED"),
               QStringLiteral("El pago no se pudo completar en el Point.")}}) {
        SCOPED_TRACE(caso.nombre);
        shell->dialogos()->cerrarTodos();
        backend.clearRequests();
        backend.on("GET", kDevices, caso.terminales);
        backend.on("POST", kIntent, caso.intent);
        backend.on("GET", kEstado, caso.estado);
        abrir();
        // Only the "rechazado" case gets an intent id, so only there does "Cancelar" turn on and a
        // tick make sense. The others run out this shorter wait and skip the tick, which would
        // fail for want of a read.
        if (esperarHasta([this] { return boton("cancelar")->isEnabled(); }, 300)) tick(1);
        ASSERT_TRUE(enEtapa(Etapa::error));
        EXPECT_EQ(mensajeDeError(), caso.mensaje);
        EXPECT_TRUE(boton("registrarSinPoint")->isVisible());
        QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
        ASSERT_TRUE(cerrado());
        EXPECT_EQ(resultado->valor, std::nullopt);
    }
}

// A creation without a readable answer may have started the charge: it is looked for among the waiting ones, on
// the terminal and for the amount, and polled when found; otherwise the open-charge warning, and the sale is told.
// A refusal started nothing: its own text, and nothing looked for.
TEST_F(PointChargeDialogTest, UnCobroSinRespuestaSeBuscaEntreLosQueEsperan) {
    struct Caso {
        const char* nombre;
        FakeResponse intent;
        std::optional<FakeResponse> busqueda;  // none: nothing is looked for
        std::optional<QString> encontrado;     // the intent polled
        QString mensaje;                       // else the error shown
        QStringList avisos;
    };
    const QStringList incierto{QStringLiteral("incierto T1")};
    // Three kinds of unusable answer are covered: a dropped connection, JSON cut off halfway, and
    // an id that is the number 9 where a string is expected. None of them proves that no charge
    // was started, unlike the 422 at the end.
    const Caso casos[] = {
        {"sin respuesta, encontrado",
         FakeResponse::drop(),
         cobrosEsperando(),
         QStringLiteral("pi-7"),
         {},
         {QStringLiteral("aclarado")}},
        {"respuesta ilegible, encontrado",
         FakeResponse::bytes(200, "{\"payment_intent_id\": ", "application/json"),
         cobrosEsperando(),
         QStringLiteral("pi-7"),
         {},
         {QStringLiteral("aclarado")}},
        {"respuesta sin id, ninguno esperando", FakeResponse::json(200, Json{{"payment_intent_id", 9}}),
         ningunCobroEsperando(), std::nullopt, kCobroAbierto, incierto},
        {"sin respuesta, la búsqueda falla", FakeResponse::drop(), FakeResponse::json(500, Json::object()),
         std::nullopt, kCobroAbierto, incierto},
        {"sin respuesta, la búsqueda tampoco", FakeResponse::drop(), FakeResponse::drop(), std::nullopt, kCobroAbierto,
         incierto},
        {"rechazado",
         FakeResponse::json(422, Json{{"message", "Terminal ocupada"}}),
         std::nullopt,
         std::nullopt,
         QStringLiteral("No pudimos iniciar el cobro en el Point."),
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        shell->dialogos()->cerrarTodos();
        backend.clearRequests();
        backend.on("GET", kDevices, FakeResponse::json(200, terminales({"T1"})));
        backend.on("POST", kIntent, caso.intent);
        // The refused case has no search reply of its own. The 500 only fills the slot; what
        // counts there is that no search request is recorded.
        backend.on("GET", kCobros, caso.busqueda.value_or(FakeResponse::json(500, Json::object())));
        backend.on("GET", kIntent + QStringLiteral("/pi-7"), estado("approved"));
        abrir(125050);
        if (caso.encontrado) {
            ASSERT_NO_FATAL_FAILURE(aprobadoAlPrimerTick(*caso.encontrado));
        } else {
            ASSERT_TRUE(enEtapa(Etapa::error));
            EXPECT_EQ(mensajeDeError(), caso.mensaje);
            EXPECT_TRUE(boton("registrarSinPoint")->isVisible());
        }
        EXPECT_EQ(avisos, caso.avisos);
        // However the search ends, the creation is sent once. Repeating it could charge the
        // customer twice.
        EXPECT_EQ(backend.requestsTo("POST", kIntent).size(), 1);
        const auto busquedas = backend.requestsTo("GET", kCobros);
        EXPECT_EQ(!busquedas.isEmpty(), caso.busqueda.has_value());
        if (!busquedas.isEmpty())
            EXPECT_EQ(busquedas[0].query, (QList<std::pair<QString, QString>>{{"page", "1"}, {"estado", "esperando"}}));
    }
}

// The sale's last charge may still be open on "T1": the dialog first looks for it, polls it when it waits, starts
// a new charge when none waits, and shows the warning again when that cannot be told.
TEST_F(PointChargeDialogTest, ConUnCobroAnteriorInciertoPrimeroLoBusca) {
    struct Caso {
        const char* nombre;
        FakeResponse busqueda;
        std::optional<QString> sondeado;  // the intent polled
        bool nuevoCobro;                  // the terminals listed and a charge created
        QStringList avisos;
    };
    // When nothing waits, "aclarado" comes twice, once more than when the old charge is found,
    // because a new charge follows the one that was cleared up. An unreadable search must create
    // nothing, as the old charge might still be paid.
    const Caso casos[] = {
        {"esperando", cobrosEsperando(), QStringLiteral("pi-7"), false, {QStringLiteral("aclarado")}},
        {"ninguno esperando",
         ningunCobroEsperando(),
         QStringLiteral("pi-9"),
         true,
         {QStringLiteral("aclarado"), QStringLiteral("aclarado")}},
        {"no se puede leer", FakeResponse::drop(), std::nullopt, false, {QStringLiteral("incierto T1")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        shell->dialogos()->cerrarTodos();
        backend.clearRequests();
        // The list offers "T2" while the uncertain charge was on "T1". Finding "pi-7" therefore
        // shows that the search used the terminal passed to the dialog, and the new charge must go
        // to "T2".
        backend.on("GET", kDevices, FakeResponse::json(200, terminales({"T2"})));
        backend.on("GET", kCobros, caso.busqueda);
        // Both intents answer "approved", so the id the dialog closes with is what tells which of
        // them it polled.
        backend.on("GET", kIntent + QStringLiteral("/pi-7"), estado("approved"));
        backend.on("GET", kEstado, estado("approved"));
        abrir(125050, QStringLiteral("T1"));
        if (caso.sondeado) {
            ASSERT_NO_FATAL_FAILURE(aprobadoAlPrimerTick(*caso.sondeado));
        } else {
            ASSERT_TRUE(enEtapa(Etapa::error));
            EXPECT_EQ(mensajeDeError(), kCobroAbierto);
        }
        EXPECT_EQ(avisos, caso.avisos);
        EXPECT_FALSE(backend.requestsTo("GET", kCobros).isEmpty());
        EXPECT_EQ(!backend.requestsTo("GET", kDevices).isEmpty(), caso.nuevoCobro);
        const auto creados = backend.requestsTo("POST", kIntent);
        ASSERT_EQ(creados.size(), caso.nuevoCobro ? 1 : 0);
        if (caso.nuevoCobro) EXPECT_EQ(creados[0].json(), (Json{{"device_id", "T2"}, {"monto", 125050}}));
    }
}

TEST_F(PointChargeDialogTest, CerrarMientrasCargaNoPideNadaMas) {
    // The 100 ms delay keeps the dialog loading while it is closed. The 200 ms of events
    // afterwards let the late terminals answer arrive, which is when a charge could be created by
    // mistake.
    backend.on("GET", kDevices, FakeResponse::json(200, terminales({"T1"})).withDelay(100ms));
    abrir();
    EXPECT_EQ(dialogo->etapa(), Etapa::cargandoDispositivos);
    QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
    ASSERT_TRUE(cerrado());
    EXPECT_EQ(resultado->valor, std::nullopt);
    procesarEventos(200);
    EXPECT_TRUE(backend.requestsTo("POST", kIntent).isEmpty());  // no intent for a closed dialog
}

}  // namespace
