// The chronic medication of a pet: the rows (active or stopped, the lines present), the empty and failed lists, a
// new medication and an edit that stops one or clears its end day, the dialog sending nothing when cancelled or
// without a drug, a failed save, and a save that outlives the tab.
#include "screens/veterinaria/medicacion_cronica.h"

#include "tratamiento_fixture.h"

#include "screens/veterinaria/medicacion_dialog.h"

#include <QLabel>

#include <chrono>

namespace {

using namespace tratamiento_test;
using namespace std::chrono_literals;

// Exercises the medication tab and its dialog together against canned replies, from the rows drawn
// to the exact JSON sent. A test opens the tab, taps the add button or a row, fills in the dialog
// and saves; the body is then read from the logged request. New records go by POST to the pet's
// route and edits by PUT to the medication's own route. A successful save makes the tab read its
// list again, whereas a cancelled, empty or failed one must leave the number of reads as it was.
const QString kMedicaciones = QStringLiteral("/veterinaria/mascotas/m-1/medicaciones");
const QString kMedicacionM1 = QStringLiteral("/veterinaria/medicaciones/med-1");
const QString kMedicacionM2 = QStringLiteral("/veterinaria/medicaciones/med-2");

// The three records cover "activa" when it is missing, false and true. The last has nothing but a
// name, so its row must show no lines. Tests address rows by position, so the order here matters.
Json medicacionesDeLuna() {
    return Json::array({
        // No "activa": counts as active, and its end day shows no "Hasta" line.
        Json{{"id", "med-1"},
             {"medicamento", "Enalapril"},
             {"dosis", "1/2 comprimido de 5 mg"},
             {"frecuencia", "cada 12 horas"},
             {"desde", "2024-11-02"},
             {"hasta", "2025-12-31"},
             {"indicaciones", "Con comida"}},
        Json{{"id", "med-2"},
             {"medicamento", "Prednisolona"},
             {"activa", false},
             {"frecuencia", "día por medio"},
             {"desde", "2024-06-01"},
             {"hasta", "2024-08-01"}},
        Json{{"id", "med-3"}, {"medicamento", "Omega 3"}, {"activa", true}},
    });
}

// Registers successful replies for the list and for the saves of the first two medications; a test
// that needs a failure overrides the route before opening the tab.
class MedicacionCronicaTest : public TratamientoFixture {
protected:
    void SetUp() override {
        TratamientoFixture::SetUp();
        backend.on("GET", kMedicaciones, FakeResponse::json(200, medicacionesDeLuna()));
        backend.on("POST", kMedicaciones, FakeResponse::json(201, Json::object()));
        backend.on("PUT", kMedicacionM1, FakeResponse::json(200, Json::object()));
        backend.on("PUT", kMedicacionM2, FakeResponse::json(200, Json::object()));
    }
    // The number of times the list was requested. Tests take it after opening the tab and compare
    // it later to tell whether a reload took place.
    int lecturas() const { return pedidos("GET", kMedicaciones); }
};

TEST_F(MedicacionCronicaTest, ActivasYTerminadasConLasLineasQueHay) {
    auto* m = abrirTab<MedicacionCronica>();
    EXPECT_EQ(hijo<QLabel>(m, "titulo")->text(), "Medicación crónica");
    EXPECT_EQ(m->botonAgregar()->text(), "Agregar");
    const QList<FilaDeLista*> f = filasDe(m);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0]->titulo(), "Enalapril");
    EXPECT_EQ(f[0]->lineas(),
              (QStringList{"1/2 comprimido de 5 mg · cada 12 horas", "Desde 02/11/2024", "Con comida"}));
    EXPECT_EQ(f[1]->lineas(), (QStringList{"día por medio", "Desde 01/06/2024", "Hasta 01/08/2024 (terminada)"}));
    EXPECT_TRUE(f[2]->lineas().isEmpty());
    // The first record carries no "activa" at all and must still read as true here.
    EXPECT_TRUE(f[0]->property("activa").toBool());
    EXPECT_FALSE(f[1]->property("activa").toBool());
    // The expected colours are taken from the theme, not written as values, so a change of palette
    // does not break the test.
    const QColor primario = AppTheme::color(m, AppTheme::Color::primario);
    const QColor gris = AppTheme::color(m, AppTheme::Color::textoSecundario);
    EXPECT_EQ(f[0]->findChild<QLabel*>("icono")->property("color").value<QColor>(), primario);
    EXPECT_EQ(f[1]->findChild<QLabel*>("icono")->property("color").value<QColor>(), gris);
    EXPECT_TRUE(f[0]->tocable());
}

TEST_F(MedicacionCronicaTest, VaciaOSinCargar) {
    backend.on("GET", kMedicaciones, FakeResponse::json(200, Json::array()));
    auto* m = abrirTab<MedicacionCronica>();
    EXPECT_EQ(m->lista()->vacio()->titulo()->text(), "No toma medicación de forma continua.");
    // The second opening replaces the tab under test, so the pointer has to be assigned again.
    backend.on("GET", kMedicaciones, FakeResponse::json(500, Json{{"message", "Error"}}));
    m = abrirTab<MedicacionCronica>();
    EXPECT_EQ(m->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(m->panel()->textoDeError(), "No pudimos cargar la medicación.");
    // The list failed to load, yet adding a medication is still offered.
    EXPECT_TRUE(m->botonAgregar()->isVisible());
}

TEST_F(MedicacionCronicaTest, UnaNueva) {
    auto* m = abrirTab<MedicacionCronica>();
    const int antes = lecturas();
    tocar(m->botonAgregar());
    auto* d = dialogo<MedicacionDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), "Medicación crónica");
    EXPECT_EQ(d->width(), 460);
    EXPECT_EQ(d->dosis()->ayuda(), "Ej.: 1/2 comprimido de 30 mg");
    EXPECT_EQ(d->frecuencia()->ayuda(), "Ej.: cada 12 horas");
    // A new medication starts with today as its first day, which in this test is 10 March 2025.
    EXPECT_EQ(d->desde()->campo()->text(), "10/03/2025");
    // The spaces around the name are there to be trimmed; the expected body has "Fenobarbital"
    // without them.
    d->medicamento()->setText(QStringLiteral(" Fenobarbital "));
    d->frecuencia()->setText(QStringLiteral("cada 12 horas"));
    // Removing the start day does not leave it empty, unlike the end day in the edit test: the
    // body below still carries 2025-03-10.
    d->desde()->quitar();  // back to today
    tocar(d->botonGuardar());
    const std::optional<Json> cuerpo = cuerpoEnviado("POST", kMedicaciones);
    ASSERT_TRUE(cuerpo);
    // Compared as text, so the order of the keys counts as well. Fields left blank are sent as
    // null instead of being omitted, and dates go in year-month-day form.
    EXPECT_EQ(cuerpo->dump(), R"({"medicamento":"Fenobarbital","dosis":null,"frecuencia":"cada 12 horas",)"
                              R"("desde":"2025-03-10","hasta":null,"indicaciones":null})");
    EXPECT_TRUE(esperarHasta([&] { return lecturas() > antes; }));
}

// Stopping one is giving it an end day; clearing the end day of a stopped one sends "hasta" null.
TEST_F(MedicacionCronicaTest, EditarParaTerminarlaOReanudarla) {
    auto* m = abrirTab<MedicacionCronica>();
    tocar(filasDe(m)[0]);
    auto* d = dialogo<MedicacionDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), "Editar medicación");
    EXPECT_EQ(d->medicamento()->text(), "Enalapril");
    EXPECT_EQ(d->dosis()->text(), "1/2 comprimido de 5 mg");
    EXPECT_EQ(d->desde()->campo()->text(), "02/11/2024");
    // The dialog shows the stored end day even though the row of an active medication does not
    // mention it.
    EXPECT_EQ(d->hasta()->campo()->text(), "31/12/2025");
    elegirFecha(d->hasta(), QDate(2025, 3, 10));
    tocar(d->botonGuardar());
    std::optional<Json> cuerpo = cuerpoEnviado("PUT", kMedicacionM1);
    ASSERT_TRUE(cuerpo);
    // The whole record is sent, including the fields that were not touched; only "hasta" differs
    // from what was loaded.
    EXPECT_EQ(cuerpo->dump(),
              R"({"medicamento":"Enalapril","dosis":"1/2 comprimido de 5 mg","frecuencia":"cada 12 horas",)"
              R"("desde":"2024-11-02","hasta":"2025-03-10","indicaciones":"Con comida"})");
    // The save reloads the list, so the rows are fetched again after it instead of reusing
    // pointers from before. The canned list has not changed, so position 1 is still the stopped
    // medication.
    esperarCarga(m);

    tocar(filasDe(m)[1]);
    d = dialogo<MedicacionDialog>();
    ASSERT_NE(d, nullptr);
    d->hasta()->quitar();
    EXPECT_EQ(d->hasta()->campo()->text(), QString());
    tocar(d->botonGuardar());
    cuerpo = cuerpoEnviado("PUT", kMedicacionM2);
    ASSERT_TRUE(cuerpo);
    EXPECT_TRUE((*cuerpo)["hasta"].is_null());
    EXPECT_TRUE((*cuerpo)["dosis"].is_null());
    // Both edits must have gone out as PUT; a POST would mean that an edit created a second
    // record.
    EXPECT_EQ(pedidos("POST", kMedicaciones), 0);
}

TEST_F(MedicacionCronicaTest, SinMedicamentoOCanceladoNoSeMandaNada) {
    auto* m = abrirTab<MedicacionCronica>();
    const int antes = lecturas();
    tocar(m->botonAgregar());
    // Two spaces count as no drug. Saving then closes the dialog just as cancelling does, with no
    // request and no message.
    dialogo<MedicacionDialog>()->medicamento()->setText(QStringLiteral("  "));
    tocar(dialogo<MedicacionDialog>()->botonGuardar());
    EXPECT_EQ(dialogo(), nullptr);
    tocar(filasDe(m)[0]);
    // The text is changed before cancelling, so that there is an edit to throw away.
    dialogo<MedicacionDialog>()->medicamento()->setText(QStringLiteral("Otro"));
    cancelar(dialogo());
    // Gives a wrongly sent request or reload time to show up before the counts are checked.
    procesarEventos(20);
    EXPECT_EQ(pedidos("POST", kMedicaciones) + pedidos("PUT", kMedicacionM1), 0);
    EXPECT_EQ(lecturas(), antes);
    EXPECT_EQ(snack(), QString());
}

TEST_F(MedicacionCronicaTest, UnGuardadoFallidoLoDiceYNoRecarga) {
    backend.on("PUT", kMedicacionM1,
               FakeResponse::json(422, Json{{"message", "La fecha de fin es anterior al inicio."}}));
    auto* m = abrirTab<MedicacionCronica>();
    const int antes = lecturas();
    tocar(filasDe(m)[0]);
    // Nothing was edited, and the dialog sends the PUT all the same, which is what brings the
    // rejection.
    tocar(dialogo<MedicacionDialog>()->botonGuardar());
    // Here the server's own message reaches the user, unlike a failed load, where the tab shows a
    // fixed text.
    EXPECT_TRUE(esperarHasta([&] { return snack() == "La fecha de fin es anterior al inicio."; }))
        << snack().toStdString();
    EXPECT_EQ(lecturas(), antes);
}

TEST_F(MedicacionCronicaTest, SalirConElGuardadoEnCurso) {
    // The answer is a failure because that is what would raise a message if the tab were still
    // open. The delay leaves time to remove the tab before it arrives.
    backend.on("POST", kMedicaciones, FakeResponse::json(500, Json{{"message", "Error"}}).withDelay(100ms));
    auto* m = abrirTab<MedicacionCronica>();
    tocar(m->botonAgregar());
    dialogo<MedicacionDialog>()->medicamento()->setText(QStringLiteral("Fenobarbital"));
    tocar(dialogo<MedicacionDialog>()->botonGuardar());
    // The request must have reached the server before the tab goes away; otherwise the test would
    // not cover a save in progress.
    ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", kMedicaciones) == 1; }));
    shell->navegador()->remove(m);
    // Longer than the 100 ms delay, so the answer has come back by the time the checks run.
    procesarEventos(250);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), base);
}

}  // namespace
