// The health book of a pet: the rows of its doses (type, day, next dose and whether it is overdue, batch, icon),
// the empty and failed lists, "Registrar aplicación" (the body, the date ranges, a blank product and "Cancelar"
// sending nothing, a failed save), the deletion and its question, and a save that outlives the tab.
#include "screens/veterinaria/libreta_sanitaria.h"

#include "tratamiento_fixture.h"

#include "screens/veterinaria/aplicacion_dialog.h"
#include "screens/veterinaria/pagina_de_tratamiento.h"

#include <QLabel>
#include <QToolButton>

#include <chrono>
#include <stdexcept>

namespace {

using namespace tratamiento_test;
using namespace std::chrono_literals;

// Drives the health-book tab through its buttons and dialogs against a fake backend that answers
// by method and path and records what it receives. The fixture registers the usual answers; a test
// that needs another one replaces it with `backend.on` before the request goes out. Results are
// read from the widgets and from the recorded requests. A reload shows only as a rise in the
// number of reads, so a test notes that number before acting and compares it afterwards.
const QString kAplicaciones = QStringLiteral("/veterinaria/mascotas/m-1/aplicaciones");

// Copies the keys of `extra` over the four fixed ones, so a key given in both takes its value from
// `extra`. A key given in neither stays absent, which is a different case from one sent as null.
Json aplicacion(const char* id, const char* tipo, const char* producto, const char* aplicadaEl,
                Json extra = Json::object()) {
    Json a{{"id", id}, {"tipo", tipo}, {"producto", producto}, {"aplicada_el", aplicadaEl}};
    for (auto it = extra.begin(); it != extra.end(); ++it) a[it.key()] = it.value();
    return a;
}

// Today is 10 March 2025; one day comes as a UTC midnight, the evening before in Argentina.
Json libretaDeLuna() {
    // Between them the rows cover a next dose that is past, due today and null, and a batch that
    // is written, null and absent as a key.
    return Json::array({aplicacion("a-1", "vacuna", "Antirrábica", "2024-03-09",
                                   {{"proxima_dosis", "2025-03-09"}, {"lote", "AR-2231"}}),
                        aplicacion("a-2", "desparasitacion_externa", "Pipeta Frontline", "2025-02-10",
                                   {{"proxima_dosis", "2025-03-10T00:00:00.000000Z"}, {"lote", nullptr}}),
                        aplicacion("a-3", "collar", "Collar antipulgas", "2025-01-05", {{"proxima_dosis", nullptr}})});
}

class LibretaSanitariaTest : public TratamientoFixture {
protected:
    // GoogleTest calls only this override, so the base set-up has to be run by hand, before the
    // answers are registered.
    void SetUp() override {
        TratamientoFixture::SetUp();
        backend.on("GET", kAplicaciones, FakeResponse::json(200, libretaDeLuna()));
        backend.on("POST", kAplicaciones, FakeResponse::json(201, Json::object()));
        backend.on("DELETE", "/veterinaria/aplicaciones/a-1", FakeResponse::json(204, Json::object()));
    }
    // "Registrar": the dialog it opens.
    AplicacionDialog* registrar(LibretaSanitaria* l) {
        tocar(l->botonRegistrar());
        return dialogo<AplicacionDialog>();
    }
    // Counts the reads of the whole test, the opening load included, so one value alone says
    // nothing about a reload.
    int lecturas() const { return pedidos("GET", kAplicaciones); }
};

TEST_F(LibretaSanitariaTest, CadaDosisConSuTipoSuProximaYSiEstaPasada) {
    auto* l = abrirTab<LibretaSanitaria>();
    EXPECT_EQ(hijo<QLabel>(l, "titulo")->text(), "Vacunas y desparasitaciones");
    EXPECT_EQ(l->botonRegistrar()->text(), "Registrar");
    const QList<FilaDeLista*> f = filasDe(l);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0]->titulo(), "Antirrábica");
    // Due yesterday: overdue; due today: not yet.
    EXPECT_EQ(f[0]->lineas(),
              (QStringList{"Vacuna · 09/03/2024", "Próxima dosis: 09/03/2025 (pasada)", "Lote AR-2231"}));
    // The next dose of a-2, midnight UTC of 10 March, is 21:00 of the 9th at UTC-3: turned into
    // local time it would read 09/03/2025 and count as overdue. Its null batch adds no line.
    EXPECT_EQ(f[1]->lineas(), (QStringList{"Desparasitación externa · 10/02/2025", "Próxima dosis: 10/03/2025"}));
    // An unknown type shows its code; without a next dose or a batch, one line.
    EXPECT_EQ(f[2]->lineas(), QStringList{"collar · 05/01/2025"});
    // The unknown type collar takes the icon of the dewormings, not that of the vaccines.
    const QStringList iconos{"vaccines", "pest_control", "pest_control"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i]->findChild<QLabel*>("icono")->property("icono").toString(), iconos[i]);
    const auto borrar = l->lista()->tarjeta()->findChildren<QToolButton*>("borrar");
    ASSERT_EQ(borrar.size(), 3);
    EXPECT_EQ(borrar[0]->toolTip(), "Borrar");
}

TEST_F(LibretaSanitariaTest, VaciaOSinCargar) {
    backend.on("GET", kAplicaciones, FakeResponse::json(200, Json::array()));
    auto* l = abrirTab<LibretaSanitaria>();
    EXPECT_TRUE(l->lista()->vacio()->isVisible());
    EXPECT_EQ(l->lista()->vacio()->titulo()->text(), "Todavía no hay vacunas ni desparasitaciones registradas.");

    backend.on("GET", kAplicaciones, FakeResponse::json(500, Json{{"message", "Error"}}));
    // The error answer needs a new tab to read it; from here on `l` is that second tab.
    l = abrirTab<LibretaSanitaria>();
    EXPECT_EQ(l->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(l->panel()->textoDeError(), "No pudimos cargar la libreta.");
    EXPECT_TRUE(l->botonRegistrar()->isVisible());  // the heading and its button stay
}

TEST_F(LibretaSanitariaTest, RegistrarConLoMinimoYRecargar) {
    auto* l = abrirTab<LibretaSanitaria>();
    AplicacionDialog* d = registrar(l);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), "Registrar aplicación");
    EXPECT_EQ(d->width(), 460);
    EXPECT_EQ(d->tipo()->currentText(), "Vacuna");
    EXPECT_EQ(d->producto()->ayuda(), "Ej.: Antirrábica, Séxtuple, pipeta");
    // Applied today or earlier; the next dose today or later.
    EXPECT_EQ(d->aplicadaEl()->campo()->text(), "10/03/2025");
    EXPECT_EQ(d->aplicadaEl()->ultimaFecha(), QDate(2025, 3, 10));
    EXPECT_EQ(d->proximaDosis()->primeraFecha(), QDate(2025, 3, 10));
    EXPECT_EQ(d->proximaDosis()->campo()->text(), QString());
    const int antes = lecturas();
    d->producto()->setText(QStringLiteral("  Séxtuple "));
    tocar(d->botonGuardar());
    const std::optional<Json> cuerpo = cuerpoEnviado("POST", kAplicaciones);
    ASSERT_TRUE(cuerpo);
    // Compared as text, so this also fixes the order of the keys and that optional fields left
    // blank go as null instead of being left out. The spaces around the product are gone.
    EXPECT_EQ(cuerpo->dump(), R"({"tipo":"vacuna","producto":"Séxtuple","lote":null,"aplicada_el":"2025-03-10",)"
                              R"("proxima_dosis":null,"observaciones":null})");
    EXPECT_TRUE(esperarHasta([&] { return lecturas() > antes; }));
    EXPECT_EQ(dialogo(), nullptr);
}

TEST_F(LibretaSanitariaTest, RegistrarUnaDesparasitacionConTodo) {
    auto* l = abrirTab<LibretaSanitaria>();
    AplicacionDialog* d = registrar(l);
    ASSERT_NE(d, nullptr);
    // Entry 1 is the internal deworming, as the body below shows; the vaccine is what the dialog
    // starts with.
    elegirItem(d->tipo(), 1);
    d->producto()->setText(QStringLiteral("Total Full"));
    d->lote()->setText(QStringLiteral("L-77"));
    elegirFecha(d->aplicadaEl(), QDate(2025, 3, 1));
    EXPECT_EQ(d->aplicadaEl()->campo()->text(), "01/03/2025");
    d->aplicadaEl()->quitar();  // back to today, never empty
    EXPECT_EQ(d->aplicadaEl()->campo()->text(), "10/03/2025");
    // Picked again because clearing went back to today; without this the body would carry
    // 2025-03-10.
    elegirFecha(d->aplicadaEl(), QDate(2025, 3, 1));
    elegirFecha(d->proximaDosis(), QDate(2025, 6, 1));
    d->observaciones()->setText(QStringLiteral("Con comida"));
    ASSERT_EQ(dialogo<AplicacionDialog>(), d);
    tocar(d->botonGuardar());
    const std::optional<Json> cuerpo = cuerpoEnviado("POST", kAplicaciones);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(cuerpo->dump(),
              R"({"tipo":"desparasitacion_interna","producto":"Total Full","lote":"L-77",)"
              R"("aplicada_el":"2025-03-01","proxima_dosis":"2025-06-01","observaciones":"Con comida"})");
}

// The dialog closes first: a blank product, like "Cancelar", sends nothing, says nothing and reloads nothing.
TEST_F(LibretaSanitariaTest, SinProductoOCanceladoNoSeMandaNada) {
    auto* l = abrirTab<LibretaSanitaria>();
    const int antes = lecturas();
    AplicacionDialog* d = registrar(l);
    d->producto()->setText(QStringLiteral("   "));
    tocar(d->botonGuardar());
    EXPECT_EQ(dialogo(), nullptr);
    d = registrar(l);
    // With a valid product written, only the cancelling can explain that no POST goes out.
    d->producto()->setText(QStringLiteral("Antirrábica"));
    cancelar(d);
    // Gives a request sent by mistake time to be recorded; otherwise the zero below could pass too
    // early.
    procesarEventos(20);
    EXPECT_EQ(dialogo(), nullptr);
    EXPECT_EQ(pedidos("POST", kAplicaciones), 0);
    EXPECT_EQ(lecturas(), antes);
    EXPECT_EQ(snack(), QString());
}

TEST_F(LibretaSanitariaTest, UnGuardadoFallidoLoDice) {
    const struct {
        const char* nombre;
        FakeResponse respuesta;
        QString snack;
    } casos[] = {
        {"el backend", FakeResponse::json(422, Json{{"message", "La fecha no es válida."}}), "La fecha no es válida."},
        {"sin respuesta", FakeResponse::drop(), "Ocurrió un error. Intentá de nuevo."},
    };
    // Each round sets its answer before opening a fresh tab, and counts the reads anew because
    // that tab adds its own.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.on("POST", kAplicaciones, caso.respuesta);
        auto* l = abrirTab<LibretaSanitaria>();
        const int antes = lecturas();
        AplicacionDialog* d = registrar(l);
        d->producto()->setText(QStringLiteral("Antirrábica"));
        tocar(d->botonGuardar());
        // The two expected texts differ, so a message left from the first round cannot satisfy the
        // second.
        EXPECT_TRUE(esperarHasta([&] { return snack() == caso.snack; })) << snack().toStdString();
        EXPECT_EQ(lecturas(), antes);
    }
    // Anything else than a request error.
    EXPECT_EQ(pagina_de_tratamiento::mensajeDe(std::make_exception_ptr(std::runtime_error("formato"))),
              "No se pudo guardar.");
}

TEST_F(LibretaSanitariaTest, BorrarPreguntaPrimero) {
    auto* l = abrirTab<LibretaSanitaria>();
    const int antes = lecturas();
    // This pointer is pressed again after the first question is declined, which relies on
    // declining not rebuilding the list.
    QToolButton* borrar = l->lista()->tarjeta()->findChildren<QToolButton*>("borrar")[0];
    tocar(borrar);
    DialogCard* d = dialogo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), "¿Borrar este registro?");
    EXPECT_EQ(hijo<QLabel>(d, "texto")->text(),
              "Antirrábica, aplicada el 09/03/2024. Usalo solo si se cargó por error.");
    tocar(hijo<QPushButton>(d, "volver"));
    procesarEventos(20);
    EXPECT_EQ(pedidos("DELETE", "/veterinaria/aplicaciones/a-1"), 0);

    tocar(borrar);
    tocar(hijo<QPushButton>(dialogo(), "confirmar"));
    // Exactly one DELETE in the whole test ties it to this confirmation and not to the declined
    // question.
    EXPECT_TRUE(esperarHasta([&] { return pedidos("DELETE", "/veterinaria/aplicaciones/a-1") == 1; }));
    EXPECT_TRUE(esperarHasta([&] { return lecturas() > antes; }));
}

TEST_F(LibretaSanitariaTest, UnBorradoFallidoNoDiceNadaYLaListaQueda) {
    backend.on("DELETE", "/veterinaria/aplicaciones/a-1", FakeResponse::json(500, Json{{"message", "Error"}}));
    auto* l = abrirTab<LibretaSanitaria>();
    const int antes = lecturas();
    tocar(l->lista()->tarjeta()->findChildren<QToolButton*>("borrar")[0]);
    tocar(hijo<QPushButton>(dialogo(), "confirmar"));
    EXPECT_TRUE(esperarHasta([&] { return pedidos("DELETE", "/veterinaria/aplicaciones/a-1") == 1; }));
    // The wait above ends when the request arrives, not when its 500 has been handled; this leaves
    // time for that before checking that nothing happened.
    procesarEventos(50);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(lecturas(), antes);
    EXPECT_EQ(filasDe(l).size(), 3);
}

// Leaving the tab while the save runs: the dose is still stored, nothing is shown afterwards.
TEST_F(LibretaSanitariaTest, SalirConElGuardadoEnCurso) {
    // A failure is the answer that would normally show a message, and the delay keeps the save
    // running while the tab is removed.
    backend.on("POST", kAplicaciones, FakeResponse::json(422, Json{{"message", "No."}}).withDelay(100ms));
    auto* l = abrirTab<LibretaSanitaria>();
    AplicacionDialog* d = registrar(l);
    d->producto()->setText(QStringLiteral("Antirrábica"));
    tocar(d->botonGuardar());
    // The tab may only go once the request is out, or the test would not cover a save in progress.
    ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", kAplicaciones) == 1; }));
    shell->navegador()->remove(l);
    // Runs past the 100 ms delay, so the late 422 arrives with the tab already gone.
    procesarEventos(250);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), base);
}

}  // namespace
