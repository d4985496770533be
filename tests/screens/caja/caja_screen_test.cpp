// The register screen over the real controller and the fake backend: who sees which buttons, opening and
// closing with and without an answer, the result of a closing with its difference and colour, a failed
// closing, and a page closed while its closing request runs.
#include "screens/caja/caja_screen.h"

#include "caja_fixture.h"
#include "core/theme/app_colors.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/comun/cerrar_caja_dialog.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>

namespace {

using namespace caja_test;
using Caja = AsyncValue<std::optional<CajaModel>>;

// The helpers find widgets by object name inside `pantalla`, and the lines of a result inside the
// topmost dialog, so the tests depend on those names and not on the layout.
class CajaScreenTest : public CajaFixture {
protected:
    // Does not wait for the register. A test that overrides the controller with a ready value can
    // look at once; one that goes through the backend calls esperarCaja() next.
    CajaScreen* abrir(const UserModel& u, std::vector<Override> extra = {}) {
        abrirVentana(Sesion::data(u), std::move(extra));
        pantalla = empujar(new CajaScreen());
        return pantalla;
    }
    void esperarCaja() {
        procesarEventos();
        // The provider is watched, not the page. The events before let a read that was just asked
        // for begin, and those after let the page show its result. A failed load ends the wait as
        // well.
        EXPECT_TRUE(esperarHasta([this] { return !c->container().read(cajaControllerProvider).isLoading(); }));
        procesarEventos();
    }
    // Null when there is no page or no widget with that name; findChild() searches at any depth.
    template <typename W = QWidget>
    W* hijo(const char* nombre) const {
        return pantalla ? pantalla->findChild<W*>(QString::fromLatin1(nombre)) : nullptr;
    }
    // isVisible() is false when a parent is hidden, so a button inside a hidden section counts as
    // not shown.
    bool visible(const char* nombre) const {
        auto* w = hijo(nombre);
        return w && w->isVisible();
    }
    // A missing label gives "<sin name>" with the name filled in, so a failed comparison tells an
    // absent widget from a wrong text.
    QString texto(const char* nombre) const {
        auto* l = hijo<QLabel>(nombre);
        return l ? l->text() : QStringLiteral("<sin %1>").arg(QString::fromLatin1(nombre));
    }
    void pulsar(const char* nombre) {
        auto* b = hijo<QAbstractButton>(nombre);
        // Checked before the click because a disabled or hidden button would not act on it, and
        // the test would fail later for a less clear reason. A failed ASSERT leaves only this
        // helper: the calling test goes on.
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
        procesarEventos();
    }
    void pulsarEnDialogo(const char* nombre) {
        auto* card = dialogo();
        ASSERT_TRUE(card);
        auto* b = card->findChild<QPushButton*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        procesarEventos();
    }
    // Empty both when the line is absent and when no dialog is open. A check that a line is
    // missing therefore means something only once the dialog is known to be there.
    QString enResultado(const char* nombre) const {
        auto* card = dialogo();
        auto* l = card ? card->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
        return l ? l->text() : QString();
    }
    // Closes the shown register counting `contado`, and waits for the closing to end.
    void cerrarContando(const QString& contado) {
        // Covers only the first closing since the requests were last cleared: the wait below asks
        // for exactly one. A test that closes twice has to wait for its own count.
        pulsar("cerrarCaja");
        auto* d = dialogo<CerrarCajaDialog>();
        ASSERT_TRUE(d);
        d->campoMonto()->setText(contado);
        QTest::mouseClick(d->botonCerrar(), Qt::LeftButton);
        // Both conditions are needed: the page may not be busy yet just after the click, and the
        // request is recorded before its answer has been handled.
        ASSERT_TRUE(esperarHasta(
            [this] { return !pantalla->ocupado() && backend.requestsTo("POST", "/caja/cerrar").size() == 1; }));
        procesarEventos();
    }

    // A raw pointer to the page under test, owned by the window. Set it to null once the page is
    // removed, so that hijo() does not touch a deleted page.
    CajaScreen* pantalla = nullptr;
};

// The rules that the cases pin down: opening needs "abrir_caja" and no open register; movements
// and closing need "actualizar_caja" and an open one; devices show for the owner and not for these
// cashiers, and the history shows for both.
TEST_F(CajaScreenTest, PermisosDecidenLosBotones) {
    struct Caso {
        const char* nombre;
        UserModel usuario;
        bool abierta;
        bool abrirCaja, movimientos, dispositivos;
    };
    // Each cashier has a single permission, so a button tied to the wrong one shows up. The
    // owner's list is empty, so her buttons come from the role.
    const Caso casos[] = {
        {"cajero sin abrir_caja, sin caja", cajero({QStringLiteral("actualizar_caja")}), false, false, false, false},
        {"cajero con abrir_caja, sin caja", cajero({QStringLiteral("abrir_caja")}), false, true, false, false},
        {"cajero sin actualizar_caja, abierta", cajero({QStringLiteral("abrir_caja")}), true, false, false, false},
        {"cajero con actualizar_caja, abierta", cajero({QStringLiteral("actualizar_caja")}), true, false, true, false},
        {"dueña sin permisos listados, sin caja", duena(), false, true, false, true},
        {"dueña sin permisos listados, abierta", duena(), true, false, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CajaModel caja = CajaModel::fromJson(cajaJson());
        // The controller is replaced with a value that is already loaded, so the page is settled
        // after the push and no wait is needed.
        abrir(caso.usuario,
              {cajaControllerProvider.overrideWithValue(caso.abierta ? Caja::data(caja) : Caja::data(std::nullopt))});
        EXPECT_EQ(visible("sinCaja"), !caso.abierta);
        EXPECT_EQ(visible("tarjetaResumen"), caso.abierta);
        EXPECT_EQ(visible("abrirCaja"), caso.abrirCaja);
        EXPECT_EQ(visible("registrarMovimiento"), caso.movimientos);
        EXPECT_EQ(visible("cerrarCaja"), caso.movimientos);
        EXPECT_EQ(visible("dispositivos"), caso.dispositivos);
        EXPECT_TRUE(visible("historial"));
    }
    // Signed out: every permission counts as absent.
    abrirVentana(Sesion::data(std::nullopt), {cajaControllerProvider.overrideWithValue(Caja::data(std::nullopt))});
    // abrir() takes a user and there is none here, so the page is pushed by hand over a window
    // with an empty session.
    pantalla = empujar(new CajaScreen());
    EXPECT_TRUE(visible("sinCaja"));
    EXPECT_FALSE(visible("abrirCaja"));
    EXPECT_FALSE(visible("dispositivos"));
}

TEST_F(CajaScreenTest, AccionesDeLaBandaAbrenSusPaginas) {
    // Both providers get ready values, so neither this page nor the history depends on an answer
    // from the backend.
    abrir(duena(), {cajaControllerProvider.overrideWithValue(Caja::data(std::nullopt)),
                    cajaHistorialProvider.overrideWithValue(PaginatedResponse<CajaModel>())});
    pulsar("dispositivos");
    // The page is recognised by its class name, which spares this test the headers of the pages it
    // leads to.
    EXPECT_EQ(QString::fromLatin1(shell->navegador()->top()->metaObject()->className()),
              QStringLiteral("DispositivosListScreen"));
    // The devices page covers this one, so it has to go before the next button can be pressed.
    shell->navegador()->pop();
    procesarEventos();
    pulsar("historial");
    EXPECT_EQ(QString::fromLatin1(shell->navegador()->top()->metaObject()->className()),
              QStringLiteral("CajaHistorialScreen"));
}

TEST_F(CajaScreenTest, ResumenDeUnaCajaAbierta) {
    // The arguments go in order: cash, card, transfer, Mercado Pago and current account. Each
    // nonzero one is different, so swapped rows would be noticed.
    Json caja = cajaJson("abierta", resumenJson(150000, 4500050, 0, 120000, 2500));
    caja["nombre_dispositivo"] = "Mostrador 1";
    backend.on("GET", "/caja/actual", FakeResponse::json(200, caja));
    abrir(duena());
    esperarCaja();
    EXPECT_FALSE(visible("avisoSinConexion"));
    EXPECT_FALSE(visible("sinResumen"));
    EXPECT_EQ(texto("tituloResumen"), QStringLiteral("Resumen — Mostrador 1"));
    // The rows are named after the keys of the JSON. A total of 0 keeps its row, as
    // `total_transferencia` shows, and 4500050 cents read "$45000.50" with no thousands mark.
    const std::pair<const char*, const char*> filas[] = {
        {"monto_inicial", "$1000.00"},
        {"ventas", "$600.00"},
        {"ingresos", "$0.00"},
        {"retiros", "$100.00"},
        {"total_efectivo", "$1500.00"},
        {"total_tarjeta", "$45000.50"},
        {"total_transferencia", "$0.00"},
        {"total_mercado_pago", "$1200.00"},
        {"total_cuenta_corriente", "$25.00"},
    };
    for (const auto& [nombre, monto] : filas) {
        SCOPED_TRACE(nombre);
        // The lookup goes in two steps because the amount labels share the name "monto"; searching
        // the whole page for it would find just one of them.
        auto* fila = hijo(nombre);
        ASSERT_TRUE(fila && fila->isVisible());
        EXPECT_EQ(fila->findChild<QLabel*>(QStringLiteral("monto"))->text(), QString::fromLatin1(monto));
    }
    // Read from the local tables: no summary, and no warning for a register already synchronised.
    CajaModel local = CajaModel::fromJson(cajaJson("abierta", std::nullopt));
    // A second window in the same test; `pantalla` now points to the new page. The register comes
    // ready from the override, so the route set above plays no part in what is shown.
    abrir(duena(), {cajaControllerProvider.overrideWithValue(Caja::data(local))});
    EXPECT_FALSE(visible("avisoSinConexion"));
    EXPECT_TRUE(visible("sinResumen"));
    EXPECT_FALSE(visible("total_efectivo"));
    // This register has no counter name, so the title loses the dash as well as the name.
    EXPECT_EQ(texto("tituloResumen"), QStringLiteral("Resumen"));
}

TEST_F(CajaScreenTest, FallaLaCargaYUnTironReintenta) {
    int lecturas = 0;
    backend.on("GET", "/caja/actual", [&](const testing_support::FakeRequest&) {
        // Only the first read fails, so reaching the data page shows that the pull made a new
        // request.
        return ++lecturas == 1 ? FakeResponse::json(500, Json{{"message", "caído"}})
                               : FakeResponse::json(200, cajaJson());
    });
    abrir(duena());
    esperarCaja();
    EXPECT_EQ(pantalla->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(pantalla->panel()->textoDeError(), QStringLiteral("No pudimos cargar el estado de la caja."));
    // The pull starts a new read of the same provider, so the same wait serves for it.
    pantalla->area()->refrescar();
    esperarCaja();
    EXPECT_EQ(pantalla->panel()->pagina(), AsyncPane::Pagina::datos);
    EXPECT_TRUE(visible("tarjetaResumen"));
}

// Without any answer the repository opens and closes locally; the page says so.
TEST_F(CajaScreenTest, AbrirYCerrarSinConexion) {
    // Stands for the connection going down while the register is being opened: before that the
    // backend answers that there is none, afterwards it no longer answers the reads.
    bool abierta = false;
    backend.on("GET", "/caja/actual", [&](const testing_support::FakeRequest&) {
        return abierta ? FakeResponse::drop() : FakeResponse::json(404, Json{{"message", "Sin caja"}});
    });
    backend.on("POST", "/caja/abrir", [&](const testing_support::FakeRequest&) {
        // Set before the answer is dropped, so the read that follows the opening gets no answer
        // either. The page can then only show the register from what was kept locally.
        abierta = true;
        return FakeResponse::drop();
    });
    backend.on("POST", "/caja/movimiento", FakeResponse::drop());
    backend.on("POST", "/caja/cerrar", FakeResponse::drop());
    abrir(duena());
    esperarCaja();
    ASSERT_TRUE(visible("sinCaja"));

    pulsar("abrirCaja");
    auto* apertura = dialogo<AbrirCajaDialog>();
    ASSERT_TRUE(apertura);
    apertura->campoMonto()->setText(QStringLiteral("1000"));
    QTest::mouseClick(apertura->botonAbrir(), Qt::LeftButton);
    // Waits for the page to stop being busy as well as for the card, because its buttons are
    // disabled until then and pulsar() requires an enabled one.
    ASSERT_TRUE(esperarHasta([this] { return visible("tarjetaResumen") && !pantalla->ocupado(); }));
    esperarCaja();
    EXPECT_TRUE(visible("avisoSinConexion"));
    EXPECT_EQ(hijo("avisoSinConexion")->findChild<QLabel*>(QStringLiteral("texto"))->text(),
              QStringLiteral("Caja abierta sin conexión — se sincroniza sola."));
    EXPECT_TRUE(visible("sinResumen"));
    EXPECT_EQ(texto("sinResumen"), QStringLiteral("Sin conexión: el resumen se actualiza al sincronizar."));
    EXPECT_FALSE(visible("total_efectivo"));

    // A movement still works offline.
    pulsar("registrarMovimiento");
    auto* movimiento = dialogo<MovimientoDialog>();
    ASSERT_TRUE(movimiento);
    movimiento->campoMonto()->setText(QStringLiteral("50"));
    movimiento->campoMotivo()->setText(QStringLiteral("Cambio"));
    QTest::mouseClick(movimiento->botonConfirmar(), Qt::LeftButton);
    // The count shows that the movement was tried against the backend; the end of the busy state
    // shows that the lack of an answer was handled.
    ASSERT_TRUE(esperarHasta(
        [this] { return backend.requestsTo("POST", "/caja/movimiento").size() == 1 && !pantalla->ocupado(); }));
    esperarCaja();
    EXPECT_TRUE(visible("avisoSinConexion"));
    // Keeping a movement locally is not a failure for the person at the counter, so no message may
    // appear.
    EXPECT_TRUE(snack().isEmpty());

    // The closing dialog has no summary to compare with.
    pulsar("cerrarCaja");
    auto* cierre = dialogo<CerrarCajaDialog>();
    ASSERT_TRUE(cierre);
    EXPECT_EQ(cierre->lineaEsperado()->text(),
              QStringLiteral("Sin conexión: el total esperado se calcula al sincronizar."));
    // "1250,5" is 125050 cents, which the result below shows as "$1250.50".
    cierre->campoMonto()->setText(QStringLiteral("1250,5"));
    QTest::mouseClick(cierre->botonCerrar(), Qt::LeftButton);
    // The title is part of the condition because the closing dialog may still be the topmost one
    // for a moment, and a check for just any dialog would stop at it.
    ASSERT_TRUE(esperarHasta(
        [this] { return dialogo() && dialogo()->title() == QStringLiteral("Caja cerrada sin conexión"); }));
    EXPECT_EQ(enResultado("texto"),
              QStringLiteral("Declarado: $1250.50\nEl total calculado y la diferencia se van a ver "
                             "una vez que sincronice."));
    // There is no calculated total yet, so no difference may be claimed, not even one of zero.
    EXPECT_TRUE(enResultado("diferencia").isEmpty());
    EXPECT_TRUE(visible("sinCaja"));  // under the result
    EXPECT_TRUE(visible("abrirCaja"));
}

// Follows a closing answered by the backend from the typed amount to the lines of the result, once
// for each kind of difference.
TEST_F(CajaScreenTest, ResultadoDelCierreConSuDiferencia) {
    struct Caso {
        const char* nombre;
        std::optional<qint64> diferencia;
        QString texto;
        QRgb color;
    };
    // The text carries the direction and the amount loses its sign: -1250 cents is "Faltan $12.50"
    // and 300 is "Sobran $3.00". A missing difference reads the same as 0.
    const Caso casos[] = {
        {"faltante", -1250, QStringLiteral("Faltan $12.50"), AppColors::error},
        {"sobrante", 300, QStringLiteral("Sobran $3.00"), AppColors::warning},
        {"sin diferencia", 0, QStringLiteral("La caja cerró sin diferencia."), AppColors::success},
        {"sin valor", std::nullopt, QStringLiteral("La caja cerró sin diferencia."), AppColors::success},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The backend outlives the window, so routes and requests of the case before are still
        // there. Without clearing them cerrarContando() would never see exactly one closing from
        // the second case on.
        backend.clearRoutes();
        backend.clearRequests();
        backend.on("GET", "/caja/actual", FakeResponse::json(200, cajaJson()));
        Json cerrada = cajaJson("cerrada", resumenJson(150000, 4500050, 0, 0, 0));
        // Declared and calculated stay the same in the four cases and differ by 148750 - 150000 =
        // -1250, which fits only the first. The others pass only if the result shows the
        // `diferencia` it received and does not subtract by itself.
        cerrada["monto_final_declarado"] = 148750;
        cerrada["monto_final_calculado"] = 150000;
        if (caso.diferencia) cerrada["diferencia"] = *caso.diferencia;
        backend.on("POST", "/caja/cerrar", FakeResponse::json(200, cerrada));
        abrir(duena());
        esperarCaja();
        // "1487,5" must leave as whole cents, 148750, which the next check reads from the body of
        // the request.
        cerrarContando(QStringLiteral("1487,5"));
        EXPECT_EQ(backend.lastRequest().json()["monto_final_declarado"], 148750);
        ASSERT_TRUE(dialogo());
        EXPECT_EQ(dialogo()->title(), QStringLiteral("Caja cerrada"));
        EXPECT_EQ(enResultado("calculado"), QStringLiteral("Calculado: $1500.00"));
        EXPECT_EQ(enResultado("declarado"), QStringLiteral("Declarado: $1487.50"));
        // No transfer and no Mercado Pago: only the card and the current account, the latter also at 0.
        EXPECT_EQ(enResultado("tarjeta"), QStringLiteral("Tarjeta: $45000.50"));
        EXPECT_TRUE(enResultado("transferencia").isEmpty());
        EXPECT_TRUE(enResultado("mercadoPago").isEmpty());
        EXPECT_EQ(enResultado("cuentaCorriente"), QStringLiteral("Cuenta corriente: $0.00"));
        EXPECT_EQ(enResultado("diferencia"), caso.texto);
        // The colour is checked apart from the text, as it tells a shortfall from a surplus at a
        // glance.
        EXPECT_EQ(colorDeTexto(dialogo()->findChild<QLabel*>(QStringLiteral("diferencia"))), rgb(caso.color));
        EXPECT_TRUE(visible("sinCaja"));
        EXPECT_TRUE(snack().isEmpty());
    }
}

TEST_F(CajaScreenTest, CierreRechazadoMuestraElMensajeYDejaLaCaja) {
    backend.on("GET", "/caja/actual", FakeResponse::json(200, cajaJson()));
    backend.on("POST", "/caja/cerrar", FakeResponse::json(422, Json{{"message", "La caja ya fue cerrada."}}));
    // A cashier with just this permission is enough to get as far as the request, so the refusal
    // comes from the backend and not from a missing button.
    abrir(cajero({QStringLiteral("actualizar_caja")}));
    esperarCaja();
    cerrarContando(QStringLiteral("100"));
    // Waited for on its own: the helper returns when the request is over, which does not promise
    // that the message is already up.
    EXPECT_TRUE(esperarHasta([this] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("La caja ya fue cerrada."));
    EXPECT_FALSE(dialogos()->abiertos());
    EXPECT_TRUE(visible("tarjetaResumen"));
    // The button must come back to life after the refusal, or the person could not try again
    // without leaving the page.
    EXPECT_TRUE(hijo<QPushButton>("cerrarCaja")->isEnabled());
}

// The first closing's answer cannot be read, and the backend did close with it: the retry is refused, no register
// being open any more. The page shows the register closed and the closing's result, read back from the history, as a
// closing answered at once shows it.
TEST_F(CajaScreenTest, UnCierreQueElEnvioAnteriorYaHizoMuestraSuResultado) {
    // The same body serves the read that finds no register and the closing that is refused for
    // lack of one.
    const Json ninguna{{"message", "No hay una caja abierta en este dispositivo."}};
    // The state of the backend: false until the first closing arrives. The three routes together
    // must tell one story, so the read of the current register follows it too.
    bool cerrada = false;
    backend.on("GET", "/caja/actual", [&](const testing_support::FakeRequest&) {
        return cerrada ? FakeResponse::json(404, ninguna) : FakeResponse::json(200, cajaJson());
    });
    backend.on("POST", "/caja/cerrar", [&](const testing_support::FakeRequest&) {
        // The first closing takes effect and answers 200 with JSON cut in the middle, which cannot
        // be parsed. From the second on, the register is closed and the answer is 422.
        if (cerrada) return FakeResponse::json(422, ninguna);
        cerrada = true;
        return FakeResponse::text(200, "{\"id\": ", "application/json");
    });
    // Same id as the open register, since both come from cajaJson(): this is how the row in the
    // history can be matched with the closing that was tried.
    Json enElHistorial = cajaJson("cerrada", resumenJson(150000, 4500050));
    enElHistorial["monto_final_declarado"] = 148750;
    enElHistorial["monto_final_calculado"] = 150000;
    enElHistorial["diferencia"] = -1250;
    backend.on(
        "GET", "/caja/historial",
        FakeResponse::json(
            200, Json{{"data", Json::array({enElHistorial})}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    abrir(duena());
    esperarCaja();

    cerrarContando(QStringLiteral("1487,5"));
    // After the first try the page cannot know whether the closing took effect, so it shows a
    // message, no result, and leaves the register open on screen. That is what allows the second
    // try.
    ASSERT_TRUE(esperarHasta([this] { return !snack().isEmpty(); }));
    EXPECT_FALSE(dialogos()->abiertos());
    EXPECT_TRUE(visible("tarjetaResumen"));

    // Done by hand and not with cerrarContando(), which waits for exactly one closing request;
    // this is the second.
    pulsar("cerrarCaja");
    auto* d = dialogo<CerrarCajaDialog>();
    ASSERT_TRUE(d);
    d->campoMonto()->setText(QStringLiteral("1487,5"));
    QTest::mouseClick(d->botonCerrar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta(
        [this] { return !pantalla->ocupado() && backend.requestsTo("POST", "/caja/cerrar").size() == 2; }));
    // The result needs one more step than usual, the read of the history, so it gets its own wait
    // after the request is over.
    ASSERT_TRUE(esperarHasta([this] { return dialogo() && dialogo()->title() == QStringLiteral("Caja cerrada"); }));
    EXPECT_EQ(enResultado("calculado"), QStringLiteral("Calculado: $1500.00"));
    EXPECT_EQ(enResultado("declarado"), QStringLiteral("Declarado: $1487.50"));
    EXPECT_EQ(enResultado("tarjeta"), QStringLiteral("Tarjeta: $45000.50"));
    // -1250 comes from the history row; the refused closing carried only a message.
    EXPECT_EQ(enResultado("diferencia"), QStringLiteral("Faltan $12.50"));
    EXPECT_TRUE(visible("sinCaja"));
}

// When the history did not have it, the result says what is known of the closing, and no figure it does not know.
TEST_F(CajaScreenTest, UnCierreSinSuRegistroMuestraSoloLoDeclarado) {
    // Filled in by hand with only the declared amount, as no answer gives the rest. No window is
    // opened, since the card is looked at without being shown.
    CajaModel cerrada;
    cerrada.id = QStringLiteral("c-1");
    cerrada.estado = CajaModel::kEstadoCerrada;
    cerrada.montoFinalDeclarado = 148750;
    // The card is never handed to a dialog host here, so the test owns it and has to delete it.
    std::unique_ptr<DialogCard> card(CajaScreen::resultadoDeCierre(cerrada));
    EXPECT_EQ(card->title(), QStringLiteral("Caja cerrada"));
    // enResultado() looks in the dialog on screen, and this card is not there, so the labels are
    // read from the card itself. An absent line gives an empty string.
    const auto linea = [&](const char* nombre) {
        auto* l = card->findChild<QLabel*>(QString::fromLatin1(nombre));
        return l ? l->text() : QString();
    };
    EXPECT_EQ(linea("declarado"), QStringLiteral("Declarado: $1487.50"));
    EXPECT_TRUE(linea("calculado").isEmpty());
    // A missing difference is silent here but reads "La caja cerró sin diferencia." in
    // ResultadoDelCierreConSuDiferencia. What separates them is the calculated total, present
    // there and absent here: without it, a closing with no difference cannot be claimed.
    EXPECT_TRUE(linea("diferencia").isEmpty());
}

// A page closed while its closing runs: the closing still ends, and nothing shows over the page beneath.
TEST_F(CajaScreenTest, PaginaCerradaDuranteElCierre) {
    backend.on("GET", "/caja/actual", FakeResponse::json(200, cajaJson()));
    Json cerrada = cajaJson("cerrada");
    cerrada["diferencia"] = -1250;
    // The delay keeps the request running long enough to check the disabled buttons and to remove
    // the page before the answer arrives.
    backend.on("POST", "/caja/cerrar", FakeResponse::json(200, cerrada).withDelay(std::chrono::milliseconds(150)));
    abrir(duena());
    esperarCaja();
    pulsar("cerrarCaja");
    auto* d = dialogo<CerrarCajaDialog>();
    ASSERT_TRUE(d);
    d->campoMonto()->setText(QStringLiteral("100"));
    QTest::mouseClick(d->botonCerrar(), Qt::LeftButton);
    // The frame's top bar makes requests of its own: wait for the closing itself.
    ASSERT_TRUE(esperarHasta([this] { return !backend.requestsTo("POST", QStringLiteral("/caja/cerrar")).isEmpty(); }));
    // Busy while the request runs: the actions are disabled, the top bar is not.
    EXPECT_FALSE(hijo<QPushButton>("cerrarCaja")->isEnabled());
    EXPECT_FALSE(hijo<QPushButton>("registrarMovimiento")->isEnabled());
    // The history button sits in the top bar and stays usable, so a person can leave the page
    // while the closing runs, which is the situation tested next.
    EXPECT_TRUE(hijo<QToolButton>("historial")->isEnabled());

    // Takes the page away in the middle of the closing. From here on, the code that was waiting
    // for the answer must not use the page or put a dialog over the one beneath.
    shell->navegador()->remove(pantalla);
    pantalla = nullptr;
    // The page is gone, so the end of the closing is looked for in the container. The value has
    // two levels: the outer one says that the load ended well, the inner one is empty when no
    // register is open.
    ASSERT_TRUE(esperarHasta([this] {
        const Caja v = c->container().read(cajaControllerProvider);
        return v.hasValue() && !v.isLoading() && !v.valueOrNull()->has_value();
    }));
    // Leaves time for a late dialog or message to appear; checked at once, its absence would prove
    // little.
    procesarEventos(20);
    EXPECT_FALSE(dialogos()->abiertos());
    EXPECT_TRUE(snack().isEmpty());
}

}  // namespace
