// The point of sale and its checkout in a real window over the real providers, the fake backend (which
// records every body), a database and a secure store in temporary folders.
#include "screens/pos/pos_screen.h"

#include "controllers/cart_controller.h"
#include "controllers/venta_en_curso_controller.h"
#include "core/platform/fakes/fake_audio_player.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/spinner.h"
#include "models/articulo_model.h"
#include "providers/base/plataforma_providers.h"
#include "providers/ventas_providers.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/pos/cart_list.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/pos/efectivo_pago_dialog.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/pos/point_charge_dialog.h"
#include "screens/pos/resultado_venta_dialog.h"
#include "startup/main_app.h"

#include "../caja/caja_fixture.h"
#include "venta_controles_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

using namespace caja_test;
using testing_support::FakeRequest;

// The answer of a registered sale. Its total is fixed at 300000 cents, whatever the cart holds,
// and the key "comprobante_arca" is left out altogether, not sent as null, when no invoice is
// passed.
Json ventaJson(const char* id = "v-1", qint64 numero = 42, std::optional<Json> comprobante = std::nullopt) {
    Json v{
        {"id", id}, {"numero", numero}, {"total", 300000}, {"forma_pago", "transferencia"}, {"tipo_comprobante", "X"}};
    if (comprobante) v["comprobante_arca"] = *comprobante;
    return v;
}

// Number and CAE are filled in for any `estado`, even a rejected one, so a test that varies
// `estado` shows that the state alone decides what the dialog offers. Without `error` the key is
// absent, which is why the text expected for "rechazado" ends right after its colon.
Json comprobanteJson(const char* estado, std::optional<const char*> error = std::nullopt) {
    Json c{{"id", "cb-1"},
           {"letra", "B"},
           {"tipo", 6},
           {"punto_venta", 3},
           {"importe_total", 300000},
           {"importe_neto", 247934},
           {"estado", estado},
           {"nombre_tipo", "Factura B"},
           {"numero_completo", "0003-00000123"},
           {"cae", "74123456789012"}};
    if (error) c["error"] = *error;
    return c;
}

// Drives the real screen and checks two ends: the bodies the backend recorded and the state left
// in the providers. The cart and the sale in progress belong to the container, not to the screen,
// so a test can close `pos`, open another one and find them as they were.
class PosScreenTest : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        // The handlers capture `this` and read the members when a request arrives, so a test sets
        // arcaActivo, mpConectado or respuestas after SetUp and before the request, with nothing
        // to register again.
        backend.on("GET", QStringLiteral("/arca/estado"), [this](const FakeRequest&) {
            return FakeResponse::json(200, Json{{"activo", arcaActivo}, {"ambiente", "produccion"}});
        });
        backend.on("GET", QStringLiteral("/tenant/mercadopago/status"), [this](const FakeRequest&) {
            return FakeResponse::json(200, Json{{"connected", mpConectado}});
        });
        backend.on("POST", QStringLiteral("/ventas"), [this](const FakeRequest&) {
            // Prepared answers go out in order, one for each POST; once they run out, each sale
            // gets a 201. With {422, 500} the first two attempts fail and the third is registered.
            if (!respuestas.isEmpty()) return respuestas.takeFirst();
            return FakeResponse::json(201, ventaJson());
        });
    }

    // The window at `ancho`, the point of sale pushed over a blank page, its first reads answered.
    void abrir(UserModel u = duena(), int ancho = 1280, bool ventasSinConexion = false) {
        // The timer source is a member of the fixture, so the shared_ptr gets a deleter that does
        // nothing; a normal one would try to free a member.
        std::vector<Override> extra{
            temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})),
            cartProvider.overrideWith([this] { return std::make_shared<CartNotifier>(audio); })};
        // Only the sales repository goes to the closed port. The reads of ARCA and Mercado Pago
        // still reach the fake backend, so the screen opens as if online and it is the
        // registration that finds no connection.
        if (ventasSinConexion)
            extra.push_back(ventasRepositoryProvider.overrideWith([this](Ref& ref) {
                return VentasRepository(VentasApiService(std::make_shared<ApiClient>(FakeBackend::closedBaseUrl())),
                                        sandbox.service(), ref.watchShared(appDatabaseProvider),
                                        [] { return std::optional<QString>(QStringLiteral("t-1")); });
            }));
        abrirVentana(Sesion::data(std::move(u)), std::move(extra));
        // Resized before the screen is pushed, so that the screen opens at this width instead of
        // changing layout later.
        shell->resize(ancho, 720);
        volverAAbrir();
    }
    // A new opening of the point of sale in the same window and container.
    PosScreen* volverAAbrir() {
        pos = empujar(new PosScreen());
        // Waits for one read more than the openings already counted: the first opening needs 1 >
        // 0, the second 2 > 1. An earlier read still in the log therefore can't pass for the one
        // of this opening.
        EXPECT_TRUE(esperarHasta([this] {
            return backend.requestsTo("GET", QStringLiteral("/tenant/mercadopago/status")).size() > aperturas;
        }));
        ++aperturas;
        // The server has seen the read; its answer may still be on its way to the screen.
        EXPECT_TRUE(esperarHasta([this] { return pos->mercadoPagoConectado() == mpConectado; }));
        procesarEventos();
        return pos;
    }
    // `pos` isn't cleared here; a test calls volverAAbrir(), which assigns the new screen, before
    // it uses `pos` again.
    void cerrarPos() {
        shell->navegador()->remove(pos);
        procesarEventos();
    }

    ProviderContainer& contenedor() { return c->container(); }
    CartNotifier& carrito() { return contenedor().read(cartProvider.notifier()); }
    const VentaEnCurso& enCurso() { return contenedor().read(ventaEnCursoProvider); }
    // Goes straight to the cart's notifier and skips the search field, so tests about charging
    // don't depend on a search. Prices are whole cents: 150000 is $ 1.500.
    void agregar(const char* id, qint64 precio = 150000) {
        carrito().agregar(ArticuloModel::fromJson(venta_test::articulo(id, "Yerba 1 kg", precio)));
        procesarEventos();
    }
    // Clicks the button whose "codigo" property matches. An unknown code clicks nothing and is
    // caught by the last check, though a failed ASSERT here leaves only this helper: the test that
    // called it goes on.
    void elegirForma(const QString& codigo) {
        for (QAbstractButton* b : pos->selectorFormaPago()->botones())
            if (b->property("codigo").toString() == codigo) b->click();
        procesarEventos();
        ASSERT_EQ(pos->formaPago(), codigo);
    }
    QList<FakeRequest> ventas() const { return backend.requestsTo("POST", QStringLiteral("/ventas")); }
    // "Cobrar", then the registration's answer handled.
    void cobrarYEsperar() {
        // Counted before the click, so that the wait looks for a new request and not for one of an
        // earlier attempt.
        const auto antes = ventas().size();
        pos->botonCobrar()->click();
        // Two conditions, because the server sees the request before the screen has its answer;
        // the hidden spinner marks the end. It suits only charges that open no dialog first: with
        // cash or a Point charge no POST follows the click, and the wait would run out.
        ASSERT_TRUE(esperarHasta(
            [&] { return ventas().size() > antes && !pos->botonCobrar()->findChild<Spinner*>()->isVisible(); }));
        procesarEventos();
    }
    // Closes the dialog on top with `v` as its result. The tests use it to hand the screen the
    // outcome of a Point charge ("pi-9", "manual") without playing the terminal's part.
    void cerrarDialogo(const QVariant& v) {
        auto* d = dialogo();
        ASSERT_NE(d, nullptr);
        d->cerrar(v);
        procesarEventos();
    }

    FakeTimerSource timers;
    std::shared_ptr<FakeAudioPlayer> audio = std::make_shared<FakeAudioPlayer>();
    bool arcaActivo = false;
    bool mpConectado = false;
    // Answers for the next POSTs to /ventas, taken from the front.
    QList<FakeResponse> respuestas;
    PosScreen* pos = nullptr;
    // Openings counted since the request log was last cleared. A test that calls
    // backend.clearRequests() must set it back to 0, or volverAAbrir() would wait for a second
    // read in a log that will hold one.
    qsizetype aperturas = 0;
};

TEST_F(PosScreenTest, UnaVentaReintentadaMandaSiempreElMismoIdYLaSiguienteOtro) {
    // One refusal and one server error, since both must keep the id; the third attempt finds the
    // list empty and gets the default 201.
    respuestas = {FakeResponse::json(422, Json{{"message", "stock"}}), FakeResponse::json(500, Json::object())};
    abrir();
    agregar("a-1");
    elegirForma(QStringLiteral("transferencia"));

    cobrarYEsperar();
    EXPECT_EQ(snack(), PosScreen::kNoSeRegistro);
    cobrarYEsperar();
    // The failed attempts leave the cart as it was, so the cashier can charge again without
    // loading the articles a second time.
    EXPECT_EQ(carrito().state().size(), 1);
    cobrarYEsperar();
    ASSERT_EQ(ventas().size(), 3);
    const Json primero = ventas()[0].json();
    for (const auto& r : ventas()) EXPECT_EQ(r.json()["id"], primero["id"]);
    EXPECT_FALSE(primero.contains("mp_order_id"));
    EXPECT_TRUE(carrito().state().isEmpty());
    // A registered sale resets the whole record of the sale in progress, its id included; that is
    // what gives the next sale a new one.
    EXPECT_EQ(enCurso(), VentaEnCurso{});
    ASSERT_NE(dialogo<ResultadoVentaDialog>(), nullptr);
    dialogo<ResultadoVentaDialog>()->botonNuevaVenta()->click();
    procesarEventos();

    // No form of payment is chosen this time: the transfer picked for the first sale still stands.
    // Cash would open its dialog and no POST would follow the click.
    agregar("a-2");
    cobrarYEsperar();
    EXPECT_NE(ventas().last().json()["id"], primero["id"]);
}

// The Point dialog closed with an approved intent or with "manual", then a failed registration: the retry
// opens no terminal again and sends the same sale.
TEST_F(PosScreenTest, ElPointNoSeRepiteTrasUnCobroYaHecho) {
    // `mpEnviado` is the "mp_order_id" expected in both requests; none means that the key must be
    // absent, as "manual" is a result of the dialog and not the id of a charge.
    struct Caso {
        const char* resultado;
        std::optional<const char*> mpEnviado;
    };
    for (const Caso& caso : {Caso{"pi-9", "pi-9"}, Caso{"manual", std::nullopt}}) {
        SCOPED_TRACE(caso.resultado);
        backend.clearRequests();
        // Goes with clearRequests() above, because each pass opens a new window and counts its
        // reads from zero.
        aperturas = 0;
        mpConectado = true;
        respuestas = {FakeResponse::json(500, Json::object())};
        abrir();
        agregar("a-1", 125050);
        elegirForma(QStringLiteral("tarjeta"));
        pos->botonCobrar()->click();
        procesarEventos();
        auto* point = dialogo<PointChargeDialog>();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->monto(), 125050);
        cerrarDialogo(QString::fromLatin1(caso.resultado));
        // Closing the dialog is enough to start the registration, with no second click on
        // "Cobrar". The failure message shows that the first POST was answered.
        ASSERT_TRUE(esperarHasta([&] { return snack() == PosScreen::kNoSeRegistro; }));

        // This helper can only succeed if the click goes straight to the POST, so it already fails
        // when the terminal dialog opens again.
        cobrarYEsperar();
        EXPECT_EQ(dialogo<PointChargeDialog>(), nullptr);
        ASSERT_EQ(ventas().size(), 2);
        EXPECT_EQ(ventas()[0].json()["id"], ventas()[1].json()["id"]);
        // Both bodies are checked, the failed one and the retry: the charge must travel from the
        // first attempt and not be lost in the second.
        for (const auto& r : ventas()) {
            if (caso.mpEnviado)
                EXPECT_EQ(r.json().value("mp_order_id", Json()), *caso.mpEnviado);
            else
                EXPECT_FALSE(r.json().contains("mp_order_id"));
        }
    }
}

// mpConectado keeps its default of false. The card sale is then registered like a transfer, with
// no dialog in between and no charge id in the body.
TEST_F(PosScreenTest, UnaTarjetaSinMercadoPagoVinculadoNoUsaTerminal) {
    abrir();
    agregar("a-1");
    elegirForma(QStringLiteral("tarjeta"));
    cobrarYEsperar();
    EXPECT_EQ(dialogo<PointChargeDialog>(), nullptr);
    EXPECT_FALSE(ventas().last().json().contains("mp_order_id"));
}

// Both ids live beside the cart: leaving the point of sale after an approved charge and a failed
// registration and coming back goes on with the same sale, and never charges the card again.
TEST_F(PosScreenTest, LosIdsSobrevivenAVolverAlPuntoDeVenta) {
    mpConectado = true;
    respuestas = {FakeResponse::json(500, Json::object())};
    abrir();
    agregar("a-1");
    elegirForma(QStringLiteral("tarjeta"));
    pos->botonCobrar()->click();
    procesarEventos();
    cerrarDialogo(QStringLiteral("pi-9"));
    ASSERT_TRUE(esperarHasta([&] { return snack() == PosScreen::kNoSeRegistro; }));
    const Json primero = ventas()[0].json();

    cerrarPos();
    volverAAbrir();
    // What belongs to the screen starts again from its defaults (cash, no customer, invoice
    // switched on), while the line of the cart is still there because it lives in a provider.
    EXPECT_EQ(pos->formaPago(), QStringLiteral("efectivo"));
    EXPECT_FALSE(pos->cliente());
    EXPECT_TRUE(pos->facturaElectronica());
    EXPECT_EQ(pos->carrito()->items().size(), 1);
    // The card has to be chosen again, since the new screen starts on cash and "Cobrar" would open
    // the cash dialog.
    elegirForma(QStringLiteral("tarjeta"));
    cobrarYEsperar();
    EXPECT_EQ(dialogo<PointChargeDialog>(), nullptr);
    EXPECT_EQ(ventas().last().json()["id"], primero["id"]);
    EXPECT_EQ(ventas().last().json()["mp_order_id"], "pi-9");
}

TEST_F(PosScreenTest, UnaVentaQueTerminaConLaPantallaCerradaVaciaElCarritoSinMostrarNada) {
    abrir();
    agregar("a-1");
    elegirForma(QStringLiteral("transferencia"));
    pos->botonCobrar()->click();
    cerrarPos();  // before the answer arrives
    // `pos` is closed, so the emptied cart is the sign that the answer was handled. Looking for a
    // dialog before that would prove nothing.
    ASSERT_TRUE(esperarHasta([&] { return carrito().state().isEmpty(); }));
    EXPECT_EQ(enCurso(), VentaEnCurso{});
    EXPECT_EQ(dialogo(), nullptr);
}

// A card sale charged on the Point whose registration fails, then abandoned: removing its line forgets the
// charge (and says so); the next, unrelated card sale charges the terminal again as a new sale.
TEST_F(PosScreenTest, UnCobroDeUnaVentaAbandonadaNoVaConLaSiguiente) {
    mpConectado = true;
    respuestas = {FakeResponse::json(500, Json::object())};
    abrir();
    MainApp::mostrarMensajes(shell.get());
    agregar("a-1", 150000);
    elegirForma(QStringLiteral("tarjeta"));
    pos->botonCobrar()->click();
    procesarEventos();
    ASSERT_NE(dialogo<PointChargeDialog>(), nullptr);
    cerrarDialogo(QStringLiteral("pi-9"));
    ASSERT_TRUE(esperarHasta([&] { return snack() == PosScreen::kNoSeRegistro; }));
    const Json abandonada = ventas()[0].json();
    EXPECT_EQ(abandonada["mp_order_id"], "pi-9");

    // The cart has a single line, so removing it leaves the cart empty and ends the sale that the
    // approved charge belonged to.
    auto* quitar = pos->carrito()->findChild<QToolButton*>(QStringLiteral("quitar"));
    ASSERT_NE(quitar, nullptr);
    quitar->click();
    procesarEventos();
    EXPECT_EQ(snack(),
              QStringLiteral("Se descartó un cobro aprobado en Point que no quedó registrado en una venta: pi-9"));
    cerrarPos();

    // The log isn't cleared between the two openings, so ventas() goes on counting: the abandoned
    // sale is at 0 and the new one will be at 1.
    volverAAbrir();
    agregar("a-2", 99000);
    elegirForma(QStringLiteral("tarjeta"));
    pos->botonCobrar()->click();
    procesarEventos();
    auto* point = dialogo<PointChargeDialog>();
    ASSERT_NE(point, nullptr);
    // The terminal is asked for the amount of the new cart, 99000, and not for the 150000 already
    // charged.
    EXPECT_EQ(point->monto(), 99000);
    cerrarDialogo(QStringLiteral("pi-10"));
    // Waits for the result dialog too, because the second POST shows up in the log before its
    // answer has reached the screen.
    ASSERT_TRUE(esperarHasta([&] { return ventas().size() == 2 && dialogo<ResultadoVentaDialog>() != nullptr; }));
    const Json nueva = ventas()[1].json();
    EXPECT_NE(nueva["id"], abandonada["id"]);
    EXPECT_EQ(nueva["mp_order_id"], "pi-10");
    ASSERT_EQ(nueva["items"].size(), 1u);
    EXPECT_EQ(nueva["items"][0]["articulo_id"], "a-2");
}

// A card charge whose start got no answer, and that was not found waiting: the warning, and the sale remembers the
// terminal. The customer pays on it meanwhile: the next "Cobrar" finds that charge and goes on with it, so the
// card is charged once and the sale carries that charge.
TEST_F(PosScreenTest, UnCobroInciertoSeBuscaAlCobrarDeNuevoYNoSeCobraDosVeces) {
    const QString cobros = QStringLiteral("/tenant/mercadopago/cobros");
    const QString intent = QStringLiteral("/tenant/mercadopago/payment-intent");
    const auto pagina = [](Json data) {
        // The size is taken first because `data` is moved into the body on the next lines.
        const auto n = data.size();
        return FakeResponse::json(200,
                                  Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}});
    };
    mpConectado = true;
    backend.on("GET", QStringLiteral("/tenant/mercadopago/devices"),
               FakeResponse::json(200, Json{{"devices", Json::array({Json{{"id", "T1"}}})}}));
    // The connection drops without an answer, so the app can't tell whether the terminal received
    // the charge. With the empty list of charges below, the search for it finds nothing and the
    // dialog ends in its error stage.
    backend.on("POST", intent, FakeResponse::drop());
    backend.on("GET", cobros, pagina(Json::array()));
    backend.on("GET", intent + QStringLiteral("/pi-7"), FakeResponse::json(200, Json{{"status", "FINISHED"}}));
    abrir();
    agregar("a-1", 125050);
    elegirForma(QStringLiteral("tarjeta"));
    pos->botonCobrar()->click();
    ASSERT_TRUE(esperarHasta([&] {
        return dialogo<PointChargeDialog>() && dialogo<PointChargeDialog>()->etapa() == PointChargeDialog::Etapa::error;
    }));
    // What is remembered is the id of the terminal, "T1": there is no charge id to keep, as the
    // start was never answered.
    EXPECT_EQ(enCurso().cobroIncierto, QStringLiteral("T1"));
    auto* cerrar = dialogo<PointChargeDialog>()->findChild<QPushButton*>(QStringLiteral("cerrar"));
    ASSERT_NE(cerrar, nullptr);
    // Closing the warning must register nothing. The sale stays in progress with its uncertain
    // charge, ready for the next "Cobrar".
    cerrar->click();
    procesarEventos();
    EXPECT_EQ(dialogo<PointChargeDialog>(), nullptr);
    EXPECT_TRUE(ventas().isEmpty());

    // The charge to be found has the terminal and the amount of this sale, T1 and 125050, and no
    // sale attached to it. Its "mp_order_id" is the one the sale must end up carrying.
    const Json esperando{{"id", "c-5"},           {"monto", 125050},  {"estado", "esperando"}, {"terminal_id", "T1"},
                         {"mp_order_id", "pi-7"}, {"venta", nullptr}, {"usuario", nullptr}};
    // Replaces the empty page of before: from here on the search finds the charge.
    backend.on("GET", cobros, pagina(Json::array({esperando})));
    pos->botonCobrar()->click();
    // The clock is moved by hand, so the test first waits until "cancelar" is enabled, the sign
    // that the dialog has taken up the charge. The dialog is looked up again on each try because
    // it may not be open yet.
    ASSERT_TRUE(esperarHasta([&] {
        auto* d = dialogo<PointChargeDialog>();
        return d && d->findChild<QPushButton*>(QStringLiteral("cancelar"))->isEnabled();
    }));
    // Two seconds bring the next query of the charge, which answers FINISHED and takes the dialog
    // to its approved stage.
    timers.avanzar(std::chrono::seconds(2));
    ASSERT_TRUE(
        esperarHasta([&] { return dialogo<PointChargeDialog>()->etapa() == PointChargeDialog::Etapa::aprobado; }));
    // The approved stage stays on view for a moment; after these 600 ms the dialog closes by
    // itself and the sale is registered.
    timers.avanzar(std::chrono::milliseconds(600));
    ASSERT_TRUE(esperarHasta([&] { return ventas().size() == 1 && dialogo<ResultadoVentaDialog>() != nullptr; }));
    EXPECT_EQ(ventas()[0].json()["mp_order_id"], "pi-7");
    // The only start is the one that got no answer: the second "Cobrar" started no other, so the
    // card isn't charged twice.
    EXPECT_EQ(backend.requestsTo("POST", intent).size(), 1);
    // One search after the dropped start and one at the second "Cobrar".
    EXPECT_EQ(backend.requestsTo("GET", cobros).size(), 2);
    EXPECT_EQ(enCurso(), VentaEnCurso{});
}

TEST_F(PosScreenTest, ElTipoDeComprobanteSigueAlInterruptorYAlEstadoDeArca) {
    struct Caso {
        bool activo;
        bool interruptor;
        const char* tipo;
    };
    // "F" needs both ARCA active and the switch on. In the first case the switch is on but its row
    // is hidden, and the sale still goes as "X".
    for (const Caso& caso : {Caso{false, true, "X"}, Caso{true, true, "F"}, Caso{true, false, "X"}}) {
        SCOPED_TRACE(testing::Message() << caso.activo << caso.interruptor);
        arcaActivo = caso.activo;
        aperturas = 0;
        backend.clearRequests();
        abrir();
        // With ARCA inactive the row may already be hidden before any answer, so the test makes
        // sure the read was made before it looks at the row.
        ASSERT_TRUE(
            esperarHasta([&] { return backend.requestsTo("GET", QStringLiteral("/arca/estado")).size() == 1; }));
        EXPECT_TRUE(esperarHasta([&] { return pos->filaFactura()->isVisible() == caso.activo; }));
        // A new screen starts with the switch on, so only the third case clicks it, and there ARCA
        // is active and the row is on view.
        if (caso.interruptor != pos->facturaElectronica()) pos->interruptorFactura()->click();
        agregar("a-1");
        elegirForma(QStringLiteral("transferencia"));
        cobrarYEsperar();
        EXPECT_EQ(ventas().last().json()["tipo_comprobante"], caso.tipo);
    }
}

TEST_F(PosScreenTest, SinConexionLaVentaQuedaGuardadaYLaFacturaAlSincronizar) {
    arcaActivo = true;
    abrir(duena(), 1280, true);
    ASSERT_TRUE(esperarHasta([&] { return pos->filaFactura()->isVisible(); }));
    agregar("a-1");
    elegirForma(QStringLiteral("transferencia"));
    // Clicked directly: cobrarYEsperar() waits for a POST in the backend's log, and this sale goes
    // to the closed port and never gets there.
    pos->botonCobrar()->click();
    ASSERT_TRUE(esperarHasta([&] { return dialogo<ResultadoVentaDialog>() != nullptr; }));
    auto* r = dialogo<ResultadoVentaDialog>();
    EXPECT_EQ(r->title(), QStringLiteral("Venta guardada sin conexión"));
    EXPECT_TRUE(r->texto()->text().startsWith(QStringLiteral("Se sincroniza sola apenas vuelva internet.\nTotal: ")));
    ASSERT_NE(r->lineaFactura(), nullptr);
    EXPECT_EQ(r->lineaFactura()->text(), QStringLiteral("La factura se hace al sincronizar."));
    // Neither button exists, as there is no authorised invoice to print yet.
    EXPECT_EQ(r->botonTicket(), nullptr);
    EXPECT_EQ(r->botonFacturaA4(), nullptr);
    EXPECT_TRUE(carrito().state().isEmpty());
    // The number comes in the server's answer, so a sale kept on the device has none.
    EXPECT_FALSE(r->venta().numero);
}

TEST_F(PosScreenTest, ElResultadoMuestraLaFacturaYLosBotonesQueCorresponden) {
    struct Caso {
        Json comprobante;
        QString linea;
        bool botonesDeFactura;
    };
    // Of the three states only "autorizado" brings the two invoice buttons; the other two just
    // explain themselves in the line of text.
    const QList<Caso> casos{
        {comprobanteJson("autorizado"), QStringLiteral("Factura B 0003-00000123\nCAE 74123456789012"), true},
        {comprobanteJson("rechazado"), QStringLiteral("ARCA rechazó la factura: "), false},
        {comprobanteJson("pendiente"), QStringLiteral("La factura queda pendiente: se pide sola apenas ARCA responda."),
         false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea.toStdString());
        aperturas = 0;
        backend.clearRequests();
        respuestas = {FakeResponse::json(201, ventaJson("v-1", 42, caso.comprobante))};
        abrir();
        agregar("a-1");
        elegirForma(QStringLiteral("transferencia"));
        cobrarYEsperar();
        auto* r = dialogo<ResultadoVentaDialog>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->title(), QStringLiteral("¡Venta registrada!"));
        // The amount is the one in the server's answer, 300000 cents, and not the price of 150000
        // put in the cart: the dialog shows the sale as it was registered.
        EXPECT_EQ(r->texto()->text(), QStringLiteral("Venta #42\nTotal: $ 3.000"));
        ASSERT_NE(r->lineaFactura(), nullptr);
        EXPECT_EQ(r->lineaFactura()->text(), caso.linea);
        EXPECT_EQ(r->botonTicket() != nullptr, caso.botonesDeFactura);
        EXPECT_EQ(r->botonFacturaA4() != nullptr, caso.botonesDeFactura);
        EXPECT_EQ(r->botonTicketFiscal(), nullptr);
    }
}

TEST_F(PosScreenTest, ImprimirTicketSinPuertoNoHaceNadaYConPuertoAvisaQueNoHaySoporte) {
    UserModel u = duena();
    // The brand alone makes the button of the fiscal ticket appear; the port is still missing, so
    // a click shows no message and leaves the dialog open.
    u.impresoraFiscalMarca = QStringLiteral("hasar");
    abrir(u);
    agregar("a-1");
    elegirForma(QStringLiteral("transferencia"));
    cobrarYEsperar();
    auto* r = dialogo<ResultadoVentaDialog>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->botonTicketFiscal(), nullptr);
    r->botonTicketFiscal()->click();
    procesarEventos();
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(dialogo<ResultadoVentaDialog>(), r);
    // The registry refuses every model: its text, as it stands.
    r->cerrar();
    u.impresoraFiscalPuerto = QStringLiteral("COM3");
    // Neither the log nor `aperturas` is reset here, so this opening waits for the second read of
    // the connection state.
    abrir(u);
    agregar("a-1");
    elegirForma(QStringLiteral("transferencia"));
    cobrarYEsperar();
    dialogo<ResultadoVentaDialog>()->botonTicketFiscal()->click();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    // Only the start is compared, as the rest of the text depends on the printer.
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Todavía no hay soporte para imprimir en ")))
        << snack().toStdString();
}

TEST_F(PosScreenTest, CuentaCorrienteSinClienteAvisaYNoManda) {
    abrir();
    agregar("a-1");
    elegirForma(QStringLiteral("cuenta_corriente"));
    // Clicked directly, because no request is expected and cobrarYEsperar() would wait in vain.
    pos->botonCobrar()->click();
    procesarEventos();
    EXPECT_EQ(snack(), PosScreen::kSinCliente);
    EXPECT_EQ(dialogo(), nullptr);
    EXPECT_TRUE(ventas().isEmpty());
}

TEST_F(PosScreenTest, F2EnfocaLaBusquedaYF12CobraSoloConCarritoYSinVentaEnCurso) {
    abrir();
    auto* caja = pos->buscador()->findChild<QLineEdit*>();
    ASSERT_NE(caja, nullptr);
    EXPECT_FALSE(caja->hasFocus());
    // The key goes to the body of the page and not to the search field, which has no focus yet:
    // the shortcut belongs to the screen as a whole.
    QTest::keyClick(pos->marco()->cuerpo(), Qt::Key_F2);
    procesarEventos();
    EXPECT_TRUE(caja->hasFocus());

    QTest::keyClick(caja, Qt::Key_F12);  // empty cart
    procesarEventos();
    EXPECT_EQ(dialogo(), nullptr);

    agregar("a-1");
    QTest::keyClick(caja, Qt::Key_F12);
    procesarEventos();
    // A new screen starts on cash, so the cash dialog is the proof that F12 charged. Its total,
    // 150000, is that of the single article.
    auto* efectivo = dialogo<EfectivoPagoDialog>();
    ASSERT_NE(efectivo, nullptr);
    EXPECT_EQ(efectivo->total(), 150000);
    // Closed without a result, which cancels the charge: the count of one sale further down would
    // not hold if this had registered another.
    efectivo->cerrar();
    procesarEventos();

    // While a sale is being registered the key does nothing.
    backend.on("POST", QStringLiteral("/ventas"), FakeResponse::hang());
    // The backend now leaves the POST without an answer, so the registration stays under way while
    // the key is tried. The transfer avoids the cash dialog.
    elegirForma(QStringLiteral("transferencia"));
    pos->botonCobrar()->click();
    ASSERT_TRUE(esperarHasta([&] { return ventas().size() == 1; }));
    EXPECT_FALSE(pos->botonCobrar()->isEnabled());
    QTest::keyClick(pos->marco()->cuerpo(), Qt::Key_F12);
    procesarEventos();
    EXPECT_EQ(ventas().size(), 1);
}

TEST_F(PosScreenTest, EnterEnLaBusquedaAgregaElPrimeroDeLaLista) {
    backend.on(
        "GET", QStringLiteral("/articulos"),
        FakeResponse::json(200, venta_test::paginaDe(Json::array({venta_test::articulo("a-1", "Yerba 1 kg"),
                                                                  venta_test::articulo("a-2", "Yerba 500 g")}))));
    abrir();
    QTest::keyClick(pos->marco()->cuerpo(), Qt::Key_F2);
    auto* caja = pos->buscador()->findChild<QLineEdit*>();
    QTest::keyClicks(caja, QStringLiteral("yerba"));
    // Enter comes right after the text and the test never moves the hand-driven clock, so the
    // article must be added without waiting for the search delay to pass.
    QTest::keyClick(caja, Qt::Key_Return);
    ASSERT_TRUE(esperarHasta([&] { return carrito().state().size() == 1; }));
    EXPECT_EQ(carrito().state().first().articulo.id, QStringLiteral("a-1"));
    // The focus stays in the field, ready for the next article.
    EXPECT_TRUE(caja->hasFocus());
}

TEST_F(PosScreenTest, ElCuerpoCambiaDeAnchoAAngostoEnNovecientos) {
    abrir();
    agregar("a-1");
    struct Caso {
        int ancho;
        bool esAncho;
    };
    // The limit belongs to the narrow side: 900 is narrow and 901 is wide. The widths alternate so
    // that the same screen changes body in both directions, and the line in the cart must survive
    // each change.
    for (const Caso& caso : {Caso{900, false}, Caso{901, true}, Caso{800, false}, Caso{1280, true}}) {
        SCOPED_TRACE(caso.ancho);
        shell->resize(caso.ancho, 720);
        procesarEventos();
        EXPECT_EQ(pos->esAncho(), caso.esAncho);
        // Each body has one of the two: the wide one the list of shortcuts, the narrow one the
        // scroll area.
        EXPECT_EQ(pos->atajos() != nullptr, caso.esAncho);
        EXPECT_EQ(pos->areaDesplazable() != nullptr, !caso.esAncho);
        EXPECT_EQ(pos->botonCobrar()->text(),
                  caso.esAncho ? QStringLiteral("Cobrar  (F12)") : QStringLiteral("Cobrar"));
        EXPECT_EQ(pos->botonCobrar()->height(), caso.esAncho ? 64 : 56);
        EXPECT_EQ(pos->carrito()->items().size(), 1);
        EXPECT_EQ(pos->marco()->ocultarBarraAlEscribir(), true);
    }
    // No keys on the narrow body.
    shell->resize(800, 720);
    procesarEventos();
    // The cart still has its article and the form of payment is cash, so F12 would open the cash
    // dialog on the wide body; the width is what stops it.
    QTest::keyClick(pos->marco()->cuerpo(), Qt::Key_F12);
    procesarEventos();
    EXPECT_EQ(dialogo(), nullptr);
}

TEST_F(PosScreenTest, ElBotonDeEmparejarPideAmbosPermisos) {
    struct Caso {
        UserModel u;
        bool visible;
    };
    // Selling alone isn't enough for the cashier, who also needs "modificar_articulos". The owner
    // sees the button with no list of permissions.
    const QList<Caso> casos{{cajero({QStringLiteral("ingresar_ventas")}), false},
                            {cajero({QStringLiteral("ingresar_ventas"), QStringLiteral("modificar_articulos")}), true},
                            {duena(), true}};
    for (const Caso& caso : casos) {
        aperturas = 0;
        backend.clearRequests();
        abrir(caso.u);
        EXPECT_EQ(pos->botonEmparejar()->isVisible(), caso.visible);
    }
}

// The cash dialog over a total of $15.00: what the field keeps, the change and "Confirmar".
TEST_F(PosScreenTest, ElDialogoDeEfectivoCalculaElVuelto) {
    // No point of sale is opened: the dialog is shown straight over the window's base.
    abrirVentana(Sesion::data(duena()));
    struct Caso {
        QString tecleado;
        QString queda;
        std::optional<QString> vuelto;  // none: "El monto no alcanza a cubrir el total."
        bool confirma;
    };
    // The total is 1500 cents. A single point before three digits separates thousands, so "1.500"
    // is 150000 and the change 148500; before one or two digits it is decimal, so "20.5" is 2050
    // and the change 550. "16,234" counts as 1623. An empty field or a lone comma shows no
    // shortage, yet can't be confirmed.
    const QList<Caso> casos{{QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("$5.00"), true},
                            {QStringLiteral("14,99"), QStringLiteral("14,99"), std::nullopt, false},
                            {QString(), QString(), QStringLiteral("$0.00"), false},
                            {QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("$0.00"), true},
                            {QStringLiteral("12a"), QStringLiteral("12"), std::nullopt, false},
                            {QStringLiteral("16,234"), QStringLiteral("16,234"), QStringLiteral("$1.23"), true},
                            {QStringLiteral(","), QStringLiteral(","), QStringLiteral("$0.00"), false},
                            // money as every field reads it: thousands points and a decimal comma
                            {QStringLiteral("1.234,56"), QStringLiteral("1.234,56"), QStringLiteral("$1219.56"), true},
                            {QStringLiteral("1.500"), QStringLiteral("1.500"), QStringLiteral("$1485.00"), true},
                            {QStringLiteral("20.5"), QStringLiteral("20.5"), QStringLiteral("$5.50"), true},
                            {QStringLiteral("20.5x0"), QStringLiteral("20.50"), QStringLiteral("$5.50"), true},
                            {QStringLiteral("12.3456"), QStringLiteral("12.345"), QStringLiteral("$12330.00"), true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tecleado.toStdString());
        auto resultado = ui_test::capturar(EfectivoPagoDialog::mostrar(base, 1500));
        procesarEventos();
        auto* d = dialogo<EfectivoPagoDialog>();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->campo()->lineEdit()->hasFocus());
        // The keys arrive one by one and each is judged against the text so far: in "20.5x0" only
        // the "x" is dropped, and in "12.3456" the "6" is refused, which leaves 12.345, or 1234500
        // cents.
        QTest::keyClicks(d->campo()->lineEdit(), caso.tecleado);
        EXPECT_EQ(d->campo()->text(), caso.queda);
        EXPECT_EQ(d->textoNoAlcanza()->isVisibleTo(d), !caso.vuelto);
        if (caso.vuelto) EXPECT_EQ(d->textoVuelto()->text(), *caso.vuelto);
        EXPECT_EQ(d->botonConfirmar()->isEnabled(), caso.confirma);
        // Enter does what "Confirmar" does and under the same condition: with an amount that can't
        // be confirmed the dialog stays open.
        QTest::keyClick(d->campo()->lineEdit(), Qt::Key_Return);
        procesarEventos();
        EXPECT_EQ(dialogo<EfectivoPagoDialog>() == nullptr, caso.confirma);
        // After a confirmation the dialog has already closed, so `d` is used again only when it
        // was refused.
        if (!caso.confirma) d->cerrar();
        procesarEventos();
        ASSERT_TRUE(resultado->listo);
        // A dialog closed without a result gives no value, and that counts as not confirmed.
        EXPECT_EQ(resultado->valor.value_or(false), caso.confirma);
    }

    // A text pasted whole that the reader refuses is not kept, not even the part of it that reads.
    auto resultado = ui_test::capturar(EfectivoPagoDialog::mostrar(base, 1500));
    procesarEventos();
    auto* d = dialogo<EfectivoPagoDialog>();
    ASSERT_NE(d, nullptr);
    // insert() hands over the whole text at once, unlike the key by key typing above, so it is
    // accepted or refused as a whole. Here the comma comes before the point, which the reader
    // doesn't take.
    d->campo()->lineEdit()->insert(QStringLiteral("1,234.56"));
    EXPECT_EQ(d->campo()->text(), QString());
    EXPECT_EQ(d->pagado(), std::nullopt);
    // The refusal leaves the field usable: the next text goes in and reads as 200000 cents.
    d->campo()->lineEdit()->insert(QStringLiteral("2.000"));
    EXPECT_EQ(d->campo()->text(), QStringLiteral("2.000"));
    EXPECT_EQ(d->pagado(), 200000);
    d->cerrar();
    procesarEventos();
}

}  // namespace
