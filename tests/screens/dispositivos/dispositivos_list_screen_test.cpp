// The devices list: what each row says and offers, deactivating and reactivating, and closing another
// device's register from the confirmation through the amount to the closing message.
#include "screens/dispositivos/dispositivos_list_screen.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "providers/dispositivos_providers.h"
#include "screens/caja/caja_fixture.h"
#include "screens/comun/cerrar_caja_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

using namespace caja_test;
using testing_support::FakeRequest;

// A local wall-clock time as the backend sends it (UTC text).
std::string enUtc(QDate d, QTime t) {
    // The time goes in as local and out as UTC, so the rows, which show local time, give the same
    // text in any time zone. At UTC-3, 10:30 leaves here as 13:30Z and is read back as 10:30.
    return QDateTime(d, t, Qt::LocalTime).toUTC().toString(Qt::ISODate).toStdString();
}

// One record of the list's answer. `cajaAbierta` and `caja` are set apart on purpose of the
// callers: a device can be reported with an open register and no details about it, which the
// confirmation text has to handle.
Json dispositivo(const char* id, std::optional<const char*> nombre, bool activo, bool cajaAbierta,
                 std::optional<Json> caja = std::nullopt) {
    // The active state travels as a date: `desactivado_at` is null for an active device and holds
    // a time for a deactivated one. A missing name is sent as null, not left out.
    Json d{{"id", id},
           {"nombre", nombre ? Json(*nombre) : Json(nullptr)},
           {"primera_vez_at", "2024-11-02T12:00:00Z"},
           {"ultima_vez_at", enUtc(QDate(2025, 3, 10), QTime(10, 30))},
           {"desactivado_at", activo ? Json(nullptr) : Json(enUtc(QDate(2025, 3, 1), QTime(9, 0)))},
           {"tiene_caja_abierta", cajaAbierta}};
    d["caja_abierta"] = caja ? *caja : Json(nullptr);
    return d;
}

// Gives the text tests a model parsed from the same JSON the list answers with, so they need
// neither a window nor a backend.
DispositivoModel modelo(const Json& j) { return DispositivoModel::fromJson(j); }

// Each test first sets the backend's routes, then opens the page, which asks for the list as it
// opens. Rows are read through `p->filas()` and dialogs through `dialogo()` at the moment of use,
// because reloads and answers replace them.
class DispositivosTest : public CajaFixture {
protected:
    // Waits only for the loading page to go, so it returns for a loaded list and for a failed one
    // alike. Calling it again opens another page; use the pointer it returns, not the earlier one.
    DispositivosListScreen* abrir() {
        abrirVentana(Sesion::data(duena()));
        auto* p = empujar(new DispositivosListScreen());
        EXPECT_TRUE(esperarHasta([p] { return p->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        procesarEventos();
        return p;
    }
    // A fixed answer for every GET of the list. Tests whose list must change between loads
    // register a function instead.
    void lista(Json dispositivos) {
        backend.on("GET", "/dispositivos", FakeResponse::json(200, std::move(dispositivos)));
    }
};

// The four records cover active or not against register open or not. An open register decides the
// button first ("Cerrar caja" for d-2 and d-3, whatever their state); only without one does the
// state choose between "Desactivar" and "Reactivar".
TEST_F(DispositivosTest, CadaFilaDiceSuEstadoYOfreceSuAccion) {
    lista(Json::array({dispositivo("d-1", "Mostrador 1", true, false), dispositivo("d-2", "Consultorio", false, true),
                       dispositivo("d-3", std::nullopt, true, true), dispositivo("d-4", "Depósito", false, false)}));
    auto* p = abrir();
    const struct {
        const char* titulo;
        const char* subtitulo;
        const char* boton;
    } esperadas[] = {
        {"Mostrador 1", "Activo · Última vez: 10/03/2025", "Desactivar"},
        {"Consultorio", "Desactivado · Caja abierta · Última vez: 10/03/2025", "Cerrar caja"},
        {"Sin nombre", "Activo · Caja abierta · Última vez: 10/03/2025", "Cerrar caja"},
        {"Depósito", "Desactivado · Última vez: 10/03/2025", "Reactivar"},
    };
    const auto filas = p->filas();
    // Stops the test on a wrong count, since the loop uses the row's index to read `esperadas`,
    // which has four entries.
    ASSERT_EQ(filas.size(), 4);
    for (qsizetype i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i]->titulo()->text(), QString::fromUtf8(esperadas[i].titulo));
        EXPECT_EQ(filas[i]->subtitulo()->text(), QString::fromUtf8(esperadas[i].subtitulo));
        EXPECT_EQ(filas[i]->boton()->text(), QString::fromUtf8(esperadas[i].boton));
    }
    // One divider between each two rows.
    EXPECT_EQ(p->findChildren<QFrame*>(QStringLiteral("divisor")).size(), 3);
}

TEST_F(DispositivosTest, ListaVaciaYCargaFallida) {
    lista(Json::array());
    auto* p = abrir();
    EXPECT_TRUE(p->lista()->vacio()->isVisible());
    EXPECT_EQ(p->lista()->vacio()->titulo()->text(), QStringLiteral("Ningún dispositivo abrió caja todavía"));

    // The new answer takes the place of the empty list, but the open page has already loaded, so
    // the page is opened again to ask for it.
    backend.on("GET", "/dispositivos", FakeResponse::json(500, Json{{"message", "Falla"}}));
    p = abrir();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_TRUE(p->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));
}

TEST_F(DispositivosTest, DesactivarRecargaLaFilaYReactivarLaVuelve) {
    // Stands for the backend's stored state. The POST handlers change it and the GET handler reads
    // it at each request; the POSTs answer 204 with no body, so the new state reaches the page
    // only through another GET.
    bool activo = true;
    backend.on("GET", "/dispositivos", [&](const FakeRequest&) {
        return FakeResponse::json(200, Json::array({dispositivo("d-1", "Mostrador 1", activo, false)}));
    });
    backend.on("POST", "/dispositivos/d-1/desactivar", [&](const FakeRequest&) {
        activo = false;
        return FakeResponse::empty(204);
    });
    backend.on("POST", "/dispositivos/d-1/reactivar", [&](const FakeRequest&) {
        activo = true;
        return FakeResponse::empty(204);
    });
    auto* p = abrir();
    ASSERT_EQ(p->filas().size(), 1);
    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    // The rows are fetched anew on each check, since a reload can replace them and a kept pointer
    // could be left dangling. The size test comes first so that [0] is not read while the list is
    // empty.
    ASSERT_TRUE(esperarHasta([&] { return p->filas().size() == 1 && !p->filas()[0]->dispositivo().activo(); }));
    EXPECT_TRUE(p->filas()[0]->subtitulo()->text().startsWith(QStringLiteral("Desactivado · ")));
    EXPECT_EQ(p->filas()[0]->boton()->text(), QStringLiteral("Reactivar"));
    EXPECT_TRUE(snack().isEmpty());  // a quick row action: no success message

    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return p->filas().size() == 1 && p->filas()[0]->dispositivo().activo(); }));
    EXPECT_EQ(p->filas()[0]->boton()->text(), QStringLiteral("Desactivar"));
    EXPECT_EQ(backend.requestsTo("POST", "/dispositivos/d-1/desactivar").size(), 1);
    EXPECT_EQ(backend.requestsTo("POST", "/dispositivos/d-1/reactivar").size(), 1);
}

// A plain runtime_error stands for a failure that did not come from a backend answer; its what()
// text follows the same prefix.
TEST(DispositivoTile, ElAvisoDeUnFalloLlevaSiempreElPrefijo) {
    EXPECT_EQ(DispositivoTile::textoDeError(std::make_exception_ptr(std::runtime_error("disco lleno"))),
              QStringLiteral("No se pudo actualizar: disco lleno"));
}

TEST_F(DispositivosTest, UnCambioRechazadoLoDiceYDejaLaFila) {
    lista(Json::array({dispositivo("d-1", "Mostrador 1", true, false)}));
    backend.on("POST", "/dispositivos/d-1/desactivar", FakeResponse::json(403, Json{{"message", "No autorizado"}}));
    auto* p = abrir();
    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    // The answer arrives in a later turn of the event loop, so the message has to be waited for;
    // checking right after the click would find it empty.
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo actualizar: No autorizado"));
    // The one GET is from opening the page: a refused change does not reload the list, and the row
    // goes on offering the same action.
    EXPECT_EQ(backend.requestsTo("GET", "/dispositivos").size(), 1);
    EXPECT_EQ(p->filas()[0]->boton()->text(), QStringLiteral("Desactivar"));
}

TEST(DispositivoTileTextos, ConfirmacionConYSinApertura) {
    // The tail starts with the full stop, so it can be joined to either opening sentence, with or
    // without the date.
    const QString cola = QStringLiteral(
        ".\n\nUsalo cuando ese equipo ya no está disponible. Si todavía se usa, "
        "conviene cerrarla desde ahí.");
    const Json abierta{{"abierta_at", enUtc(QDate(2025, 3, 7), QTime(8, 5))}, {"resumen", nullptr}};
    EXPECT_EQ(DispositivoTile::textoDeConfirmacion(modelo(dispositivo("d-1", "Mostrador 1", true, true, abierta))),
              QStringLiteral("Vas a cerrar la caja abierta en Mostrador 1 desde el 07/03/2025 a las 08:05") + cola);
    // With neither name nor opening time, the name falls back to "este dispositivo" and the whole
    // "desde el ... a las ..." part is left out.
    EXPECT_EQ(DispositivoTile::textoDeConfirmacion(modelo(dispositivo("d-1", std::nullopt, true, true))),
              QStringLiteral("Vas a cerrar la caja abierta en este dispositivo") + cola);
    // Minutes keep their leading zero: 9 is written "09".
    EXPECT_EQ(DispositivoTile::formatHora(QTime(23, 9)), QStringLiteral("23:09"));
}

// The difference is in cents and its sign picks the word, so the amount is shown without it: -1250
// gives "faltan $12.50" and 300 gives "sobran $3.00". Zero and no value at all read the same, "sin
// diferencia".
TEST(DispositivoTileTextos, MensajeDeCierreSegunLaDiferencia) {
    const DispositivoModel conNombre = modelo(dispositivo("d-1", "Mostrador 2", true, true));
    const struct {
        std::optional<qint64> diferencia;
        const char* texto;
    } casos[] = {
        {-1250, "Caja de Mostrador 2 cerrada: faltan $12.50."},
        {300, "Caja de Mostrador 2 cerrada: sobran $3.00."},
        {0, "Caja de Mostrador 2 cerrada: sin diferencia."},
        {std::nullopt, "Caja de Mostrador 2 cerrada: sin diferencia."},
    };
    for (const auto& caso : casos) {
        CajaModel cerrada;
        cerrada.diferencia = caso.diferencia;
        EXPECT_EQ(DispositivoTile::textoDeCierre(conNombre, cerrada), QString::fromUtf8(caso.texto));
    }
}

// Walks one row through three attempts, each going one step further: cancelled at the
// confirmation, cancelled at the amount, and completed. The device is both deactivated and
// unnamed, so it also shows that such a row can still close its register.
TEST_F(DispositivosTest, CerrarLaCajaDeOtroEquipoPasoAPaso) {
    // Open without a summary: the closing dialog shows its own no-summary text, and the close still goes.
    const Json abierta{{"abierta_at", enUtc(QDate(2025, 3, 7), QTime(8, 5))}, {"resumen", nullptr}};
    lista(Json::array({dispositivo("d-9", std::nullopt, false, true, abierta)}));
    Json cerrada = cajaJson("cerrada", std::nullopt);
    // The final message takes its shortfall from this answer, not from the amount typed in the
    // dialog, which is why 123,45 later ends in "faltan $12.50".
    cerrada["diferencia"] = -1250;
    backend.on("POST", "/dispositivos/d-9/cerrar-caja", FakeResponse::json(200, cerrada));
    backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "Sin caja"}}));
    backend.on(
        "GET", "/caja/historial",
        FakeResponse::json(200, Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
    auto* p = abrir();
    // This device's own register and the history, as the register pages left them.
    esperar((*c)->read(cajaControllerProvider.future()));
    // These reads cause the first GET of each provider and leave both with a value, the starting
    // point for the counts checked at the end.
    esperar((*c)->read(cajaHistorialProvider.future()));

    // Cancelled at the confirmation: nothing is sent.
    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    procesarEventos();
    ASSERT_TRUE(dialogo());
    EXPECT_EQ(dialogo()->title(), QStringLiteral("Cerrar caja de otro equipo"));
    auto* texto = dialogo()->findChild<QLabel*>(QStringLiteral("texto"));
    ASSERT_TRUE(texto);
    EXPECT_TRUE(texto->text().startsWith(
        QStringLiteral("Vas a cerrar la caja abierta en este dispositivo desde el 07/03/2025 a las 08:05.")));
    // Searches the dialog that is open when it is called, so the same lambda serves each reopened
    // confirmation. It gives null if no button has that text.
    auto boton = [&](const QString& t) -> QPushButton* {
        for (auto* b : dialogo()->findChildren<QPushButton*>())
            if (b->text() == t) return b;
        return nullptr;
    };
    QTest::mouseClick(boton(QStringLiteral("Cancelar")), Qt::LeftButton);
    procesarEventos();
    EXPECT_FALSE(dialogo());

    // Continued, then the amount cancelled: nothing is sent either.
    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    procesarEventos();
    QTest::mouseClick(boton(QStringLiteral("Continuar")), Qt::LeftButton);
    // "Continuar" closes the confirmation and leads to a second dialog of another type; waiting
    // for that type tells the two apart.
    ASSERT_TRUE(esperarHasta([&] { return dialogo<CerrarCajaDialog>() != nullptr; }));
    // Closing with no value counts as cancelling, so the flow ends here without a request.
    dialogo()->cerrar();
    procesarEventos();
    // Checked after both cancelled attempts, so one look covers the two of them.
    EXPECT_TRUE(backend.requestsTo("POST", "/dispositivos/d-9/cerrar-caja").isEmpty());

    // The whole way: the amount goes in cents, the list reloads and the message names the shortfall.
    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    procesarEventos();
    QTest::mouseClick(boton(QStringLiteral("Continuar")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return dialogo<CerrarCajaDialog>() != nullptr; }));
    auto* cierre = dialogo<CerrarCajaDialog>();
    // The record's `resumen` is null, so there is no expected total to show and this text takes
    // its place.
    EXPECT_EQ(cierre->lineaEsperado()->text(),
              QStringLiteral("Sin conexión: el total esperado se calcula al sincronizar."));
    // The comma is the decimal mark: "123,45" becomes 12345 cents in the body checked below.
    cierre->campoMonto()->setText(QStringLiteral("123,45"));
    cierre->confirmar();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("Caja de este dispositivo cerrada: faltan $12.50."));
    const auto enviados = backend.requestsTo("POST", "/dispositivos/d-9/cerrar-caja");
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].json(), (Json{{"monto_final_declarado", 12345}}));
    // The first GET came from opening the page, the second from the completed close. It may still
    // be on its way when the message appears, hence the wait.
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/dispositivos").size() == 2; }));
    // The register of this device and the history are asked again too.
    esperar((*c)->read(cajaControllerProvider.future()));
    esperar((*c)->read(cajaHistorialProvider.future()));
    // One request from the reads before the close and one from those after it. If the close did
    // not make the providers stale, the later reads would be served from the kept values and the
    // counts would stay at 1.
    EXPECT_EQ(backend.requestsTo("GET", "/caja/actual").size(), 2);
    EXPECT_EQ(backend.requestsTo("GET", "/caja/historial").size(), 2);
}

// The confirmation outlives the row that opened it. When the answer comes, the flow must notice
// that its row was replaced and stop there, without going on to the amount or the request.
TEST_F(DispositivosTest, UnaFilaRedibujadaNoSigueConElCierre) {
    lista(Json::array({dispositivo("d-9", "Mostrador 2", true, true)}));
    auto* p = abrir();
    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    procesarEventos();
    ASSERT_TRUE(dialogo());
    // A pull reloads the list meanwhile: the row that asked is gone.
    p->area()->refrescar();
    // The reload has to be over before the dialog is answered; otherwise the old row could still
    // be there and the test would exercise the normal path.
    ASSERT_TRUE(esperarHasta([&] { return !p->area()->refrescando(); }));
    procesarEventos();
    // A true value is the confirmation's "yes", the same answer that leads to the amount dialog
    // when the row is still alive.
    dialogo()->cerrar(QVariant(true));
    procesarEventos();
    EXPECT_FALSE(dialogo<CerrarCajaDialog>());
    EXPECT_TRUE(backend.requestsTo("POST", "/dispositivos/d-9/cerrar-caja").isEmpty());
}

// The failure comes at the last step, after both dialogs were accepted, and uses the same "No se
// pudo actualizar: " prefix as a refused activation change.
TEST_F(DispositivosTest, UnCierreFallidoLoDice) {
    lista(Json::array({dispositivo("d-9", "Mostrador 2", true, true)}));
    backend.on("POST", "/dispositivos/d-9/cerrar-caja",
               FakeResponse::json(422, Json{{"message", "La caja ya está cerrada"}}));
    auto* p = abrir();
    QTest::mouseClick(p->filas()[0]->boton(), Qt::LeftButton);
    procesarEventos();
    // Answers the confirmation directly with "yes", without looking for its button.
    dialogo()->cerrar(QVariant(true));
    ASSERT_TRUE(esperarHasta([&] { return dialogo<CerrarCajaDialog>() != nullptr; }));
    dialogo<CerrarCajaDialog>()->campoMonto()->setText(QStringLiteral("100"));
    dialogo<CerrarCajaDialog>()->confirmar();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo actualizar: La caja ya está cerrada"));
    // Only the opening GET: a failed close leaves the list as it was loaded.
    EXPECT_EQ(backend.requestsTo("GET", "/dispositivos").size(), 1);
}

}  // namespace
