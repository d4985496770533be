// The consultation form over the fake backend: the body a save sends (every key, in order, null where nothing
// was written), the prescription lines, what it refuses, and a save that fails or outlives the page.
#include "screens/veterinaria/consulta_form_screen.h"

#include "veterinaria_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/primary_button.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/campos.h"

#include <QLabel>
#include <QToolButton>

#include <chrono>
#include <functional>

namespace {

using namespace veterinaria_test;
using namespace std::chrono_literals;

// Follows the consultation form from typed text to the JSON body that reaches the fake backend,
// and back to the page that opened it. abrirForm pushes a form, empty or built from a stored
// consultation, and leaves a coroutine waiting for what the page hands back. The tests then write
// through the form's accessors, call guardar and use enviado to wait for the body. A new
// consultation goes by POST under its pet and an edited one by PUT to its own address. The result
// has two levels: the outer optional says that the page has closed, the inner one whether it
// handed back a consultation.
const QString kCrear = QStringLiteral("/veterinaria/mascotas/m-1/consultas");
// The c-1 here has to match the id that consultaJson gives, since the form builds the address from
// the consultation it edits.
const QString kActualizar = QStringLiteral("/veterinaria/consultas/c-1");

// Writes the result only once the page has closed, so the target must live until then; the
// fixture's member does. A page that closes with nothing still fills the outer optional, with an
// empty one inside, and that is how the tests tell it from a page still open.
QCoro::Task<void> empujarYEsperar(AppNavigator* nav, QWidget* pagina,
                                  std::optional<std::optional<ConsultaModel>>* fin) {
    *fin = co_await nav->pushFor<ConsultaModel>(pagina);
}

class ConsultaFormTest : public VeterinariaFixture {
protected:
    void SetUp() override {
        VeterinariaFixture::SetUp();
        // Both saves succeed by default and answer with the same consultation. Tests about
        // failures replace the answer before they save.
        backend.on("POST", kCrear, FakeResponse::json(201, consultaJson()));
        backend.on("PUT", kActualizar, FakeResponse::json(200, consultaJson()));
    }
    // Without an argument the form starts a new consultation; with one it edits it.
    ConsultaFormScreen* abrirForm(std::optional<Json> consulta = std::nullopt) {
        abrir();
        std::optional<ConsultaModel> c;
        if (consulta) c = ConsultaModel::fromJson(*consulta);
        auto* f = new ConsultaFormScreen(MascotaModel::fromJson(mascotaJson()), c);
        // Started without waiting for it, because it ends only when the page closes and the test
        // has yet to use the form.
        lanzar(empujarYEsperar(shell->navegador(), f, &resultado), QStringLiteral("prueba"));
        procesarEventos();
        return f;
    }
    // Waits for a first request and returns the body of the latest. It gives no value if none
    // arrives in time, so callers assert on the result before reading it.
    std::optional<Json> enviado(const QByteArray& metodo, const QString& ruta) {
        if (!esperarHasta([&] { return !backend.requestsTo(metodo, ruta).isEmpty(); })) return std::nullopt;
        return backend.requestsTo(metodo, ruta).constLast().json();
    }
    // Counts both routes, so a refused save is caught whether it would have gone out as new or as
    // edited.
    int escrituras() const {
        return int(backend.requestsTo("POST", kCrear).size() + backend.requestsTo("PUT", kActualizar).size());
    }
    // In a combo box setCurrentIndex doesn't emit activated, which is kept for a user's own
    // choice, so the signal is emitted by hand to stand for one. Among the scores the index equals
    // the value: index 5 is sent as 5.
    static void elegirCondicion(ConsultaFormScreen* f, int indice) {
        f->condicion()->setCurrentIndex(indice);
        emit f->condicion()->activated(indice);
    }

    // It stays filled after a page closes, so a test that opens several forms and waits on it has
    // to reset it in between.
    std::optional<std::optional<ConsultaModel>> resultado;
};

TEST_F(ConsultaFormTest, UnaConsultaNuevaConSoloElMotivoMandaTodoNulo) {
    ConsultaFormScreen* f = abrirForm();
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), QStringLiteral("Consulta de Luna"));
    EXPECT_TRUE(hijo<QLabel>(f, "notaFecha")->isVisible());
    EXPECT_TRUE(hijo<QLabel>(f, "sinMedicamentos")->isVisible());
    // The spaces around the reason are there to be trimmed: the body below carries the word alone.
    f->motivo()->setText(QStringLiteral("  Vómitos  "));
    f->guardar();
    const std::optional<Json> cuerpo = enviado("POST", kCrear);
    ASSERT_TRUE(cuerpo);
    // Compared as text, so the order of the keys and the way numbers are written count as well. An
    // empty prescription goes as an empty list, unlike the other fields, which go as null.
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"motivo":"Vómitos","anamnesis":null,"peso_kg":null,"temperatura":null,"frecuencia_cardiaca":null,)"
        R"("frecuencia_respiratoria":null,"condicion_corporal":null,"mucosas":null,"hidratacion":null,"examen":null,)"
        R"("diagnostico":null,"tratamiento":null,"observaciones":null,"proximo_control":null,"receta":[]})");
    // The page closes handing back the saved consultation.
    ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
    // The wait above only proves that the page closed. This second level proves that it brought a
    // consultation, and must hold before the id is read.
    ASSERT_TRUE(resultado->has_value());
    EXPECT_EQ((*resultado)->id, QStringLiteral("c-1"));
    EXPECT_EQ(shell->navegador()->top(), base);
}

TEST_F(ConsultaFormTest, TodoLoEscritoYLasLineasConMedicamento) {
    ConsultaFormScreen* f = abrirForm();
    f->motivo()->setText(QStringLiteral("Otitis"));
    f->anamnesis()->setText(QStringLiteral("Se rasca la oreja\ndesde el lunes"));
    f->peso()->setText(QStringLiteral("12,4"));
    // Temperature is read as a decimal, so 39 goes out as 39.0, while the heart rate is a whole
    // number and goes out as 96.
    f->temperatura()->setText(QStringLiteral(" 39 "));
    f->frecuenciaCardiaca()->setText(QStringLiteral("96"));
    f->frecuenciaRespiratoria()->setText(QStringLiteral("24"));
    f->mucosas()->setText(QStringLiteral("rosadas"));
    // Blanks alone count as nothing written and are sent as null.
    f->hidratacion()->setText(QStringLiteral("   "));
    elegirCondicion(f, 5);
    f->examen()->setText(QStringLiteral("Conducto eritematoso"));
    f->diagnostico()->setText(QStringLiteral("Otitis externa"));
    f->tratamiento()->setText(QStringLiteral("Limpieza y gotas"));
    f->setProximoControl(QDate(2025, 3, 24));
    f->observaciones()->setText(QStringLiteral("Volver si empeora"));
    ItemReceta* a = f->agregarMedicamento();
    a->medicamento()->setText(QStringLiteral(" Otomax "));
    a->dosis()->setText(QStringLiteral("5 gotas"));
    a->frecuencia()->setText(QStringLiteral("cada 12 h"));
    a->duracion()->setText(QStringLiteral("7 días"));
    ItemReceta* b = f->agregarMedicamento();  // no medicine: left out whatever else it holds
    b->dosis()->setText(QStringLiteral("1 comprimido"));
    ItemReceta* d = f->agregarMedicamento();
    d->medicamento()->setText(QStringLiteral("Meloxicam"));
    d->indicaciones()->setText(QStringLiteral("Con comida"));
    EXPECT_FALSE(hijo<QLabel>(f, "sinMedicamentos")->isVisible());
    // The number counts the lines on the form, the middle one without a medicine included,
    // although only two lines are sent.
    EXPECT_EQ(d->medicamento()->etiqueta(), QStringLiteral("Medicamento 3"));

    f->guardar();
    const std::optional<Json> cuerpo = enviado("POST", kCrear);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"motivo":"Otitis","anamnesis":"Se rasca la oreja\ndesde el lunes","peso_kg":12.4,"temperatura":39.0,)"
        R"("frecuencia_cardiaca":96,"frecuencia_respiratoria":24,"condicion_corporal":5,"mucosas":"rosadas",)"
        R"("hidratacion":null,"examen":"Conducto eritematoso","diagnostico":"Otitis externa",)"
        R"("tratamiento":"Limpieza y gotas","observaciones":"Volver si empeora","proximo_control":"2025-03-24",)"
        R"("receta":[{"medicamento":"Otomax","dosis":"5 gotas","frecuencia":"cada 12 h","duracion":"7 días","indicaciones":null},)"
        R"({"medicamento":"Meloxicam","dosis":null,"frecuencia":null,"duracion":null,"indicaciones":"Con comida"}]})");
}

// Editing shows the stored values the Argentine way and, saved unchanged, sends them back as they were; an
// emptied field goes as null; a score outside 1 to 9 is kept.
TEST_F(ConsultaFormTest, EditarMuestraYDevuelveLoGuardado) {
    // The values are picked for their edges: a weight with decimals, a temperature without, a
    // score above 9, a control date already past and a second prescription line with only its
    // medicine.
    Json guardada = consultaJson(
        {{"anamnesis", "Decaído"},
         {"peso_kg", 4.5},
         {"temperatura", 38},
         {"frecuencia_cardiaca", 80},
         {"condicion_corporal", 12},
         {"mucosas", "pálidas"},
         {"proximo_control", "2025-02-01"},
         {"receta", Json::array({lineaDeReceta("Amoxicilina", {{"dosis", "250 mg"}}), lineaDeReceta("Omeprazol")})}});
    ConsultaFormScreen* f = abrirForm(guardada);
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), QStringLiteral("Editar consulta"));
    // The note about the date exists only on a new consultation; when editing, the label isn't
    // created at all, so the search gives null.
    EXPECT_EQ(hijo<QLabel>(f, "notaFecha"), nullptr);
    EXPECT_EQ(f->peso()->text(), QStringLiteral("4,5"));
    // A whole temperature is shown without decimals, yet the body below carries it as 38.0.
    EXPECT_EQ(f->temperatura()->text(), QStringLiteral("38"));
    EXPECT_EQ(f->frecuenciaCardiaca()->text(), QStringLiteral("80"));
    EXPECT_EQ(f->condicion()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(f->proximoControl()->campo()->text(), QStringLiteral("01/02/2025"));  // a past date stays
    ASSERT_EQ(f->receta().size(), 2);
    EXPECT_EQ(f->receta()[1]->medicamento()->etiqueta(), QStringLiteral("Medicamento 2"));

    // The one change made to the form. In the body, mucosas is null because it was emptied here,
    // and frecuencia_respiratoria because it was never stored.
    f->mucosas()->setText(QString());
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", kActualizar);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"motivo":"Control anual","anamnesis":"Decaído","peso_kg":4.5,"temperatura":38.0,"frecuencia_cardiaca":80,)"
        R"("frecuencia_respiratoria":null,"condicion_corporal":12,"mucosas":null,"hidratacion":null,"examen":null,)"
        R"("diagnostico":null,"tratamiento":null,"observaciones":null,"proximo_control":"2025-02-01",)"
        R"("receta":[{"medicamento":"Amoxicilina","dosis":"250 mg","frecuencia":null,"duracion":null,"indicaciones":null},)"
        R"({"medicamento":"Omeprazol","dosis":null,"frecuencia":null,"duracion":null,"indicaciones":null}]})");
    // Editing must not also create a second consultation.
    EXPECT_TRUE(backend.requestsTo("POST", kCrear).isEmpty());
}

// A save, new or edited, has the pet's consultations read again for whoever shows them (the pet record beneath
// the consultation that was edited).
TEST_F(ConsultaFormTest, GuardarRecargaLasConsultasDeLaMascota) {
    for (const bool edicion : {false, true}) {
        SCOPED_TRACE(edicion ? "editada" : "nueva");
        // The list is read from the same path that a new consultation is posted to, so the method
        // alone tells the two apart in the counts.
        backend.on("GET", kCrear, FakeResponse::json(200, Json{{"data", Json::array()}}));
        ConsultaFormScreen* f = abrirForm(edicion ? std::optional<Json>(consultaJson()) : std::nullopt);
        // Stands in for a page that is showing the list. Listening causes the first read, and the
        // save must cause the second.
        auto consultas = c->container().listen(consultasProvider(QStringLiteral("m-1")), [](const auto&) {});
        // The first read has to be finished before saving; otherwise a count of 2 could not be put
        // down to the save.
        ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kCrear).size() == 1; }));
        f->motivo()->setText(QStringLiteral("Control anual"));
        f->guardar();
        // The form leaving the top shows that the save was answered, so the reload is looked for
        // only after that.
        ASSERT_TRUE(esperarHasta([&] { return shell->navegador()->top() != f; }));
        EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kCrear).size() == 2; }));
        // The counts of the second round must start from zero, or its first wait for a single read
        // would fail.
        backend.clearRequests();
    }
}

// What is refused sends nothing: a blank reason, and a number field whose text is not a number (so an edit
// never erases a stored weight by a slip); the field says why.
TEST_F(ConsultaFormTest, LoRechazadoNoSeManda) {
    const struct {
        const char* motivo;
        const char* peso;
        const char* fc;
        const char* snack;
        // Empty means that the field carries no mark, as with the valid weight in the first case.
        QString errorPeso;
        QString errorFc;
    } casos[] = {
        {"   ", "4,5", "", "Falta el motivo de la consulta.", {}, {}},
        {"Control", "38.5.1", "", "Revisá los números marcados.", ConsultaFormScreen::kNumeroIlegible, {}},
        {"Control", "1.234,5", "80,5", "Revisá los números marcados.", ConsultaFormScreen::kNumeroIlegible,
         ConsultaFormScreen::kEnteroIlegible},
        {"Control", "4 kg", "abc", "Revisá los números marcados.", ConsultaFormScreen::kNumeroIlegible,
         ConsultaFormScreen::kEnteroIlegible},
    };
    for (const auto& caso : casos) {
        // Opened as an edit with a stored weight, because a save that took an unreadable text for
        // an empty one would erase it.
        ConsultaFormScreen* f = abrirForm(consultaJson({{"peso_kg", 4.5}}));
        f->motivo()->setText(QString::fromUtf8(caso.motivo));
        f->peso()->setText(QString::fromUtf8(caso.peso));
        f->frecuenciaCardiaca()->setText(QString::fromUtf8(caso.fc));
        f->guardar();
        // Gives a request sent by mistake time to reach the backend; counting at once could miss
        // it.
        procesarEventos(20);
        EXPECT_EQ(snack(), QString::fromUtf8(caso.snack)) << caso.peso;
        EXPECT_EQ(f->peso()->errorText(), caso.errorPeso) << caso.peso;
        // A heart rate of 80,5 is a valid number but not a whole one, so it is marked, with a
        // message of its own.
        EXPECT_EQ(f->frecuenciaCardiaca()->errorText(), caso.errorFc) << caso.fc;
        EXPECT_FALSE(f->ocupado());
        EXPECT_EQ(escrituras(), 0) << caso.peso;
        // The form stays open with what was typed, ready to be corrected.
        EXPECT_EQ(shell->navegador()->top(), f);
    }
    // Mended, the marks go and the save goes through.
    ConsultaFormScreen* f =
        shell->navegador()->top() ? qobject_cast<ConsultaFormScreen*>(shell->navegador()->top()) : nullptr;
    // The form of the last case is still on top. Its reason is already valid, so only the two
    // numbers need mending.
    ASSERT_NE(f, nullptr);
    f->peso()->setText(QStringLiteral("4,8"));
    // An empty number field is not an error. It is sent as null, as the end of the test checks,
    // and the mark goes away.
    f->frecuenciaCardiaca()->setText(QString());
    f->guardar();
    EXPECT_EQ(f->peso()->errorText(), QString());  // read now: the page closes once the save is answered
    const std::optional<Json> cuerpo = enviado("PUT", kActualizar);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ((*cuerpo)["peso_kg"], Json(4.8));
    EXPECT_TRUE((*cuerpo)["frecuencia_cardiaca"].is_null());
}

TEST_F(ConsultaFormTest, QuitarUnaLineaRenumeraLasDemas) {
    ConsultaFormScreen* f = abrirForm();
    ItemReceta* primera = f->agregarMedicamento();
    ItemReceta* segunda = f->agregarMedicamento();
    segunda->medicamento()->setText(QStringLiteral("Meloxicam"));
    // Lets the new lines be laid out before one of their buttons is pressed.
    procesarEventos();
    tocar(primera->botonQuitar());
    ASSERT_EQ(f->receta().size(), 1);
    // The remaining line is the same object, not a rebuilt one, so its pointer stays good. The
    // removed line is not touched again.
    EXPECT_EQ(f->receta()[0], segunda);
    EXPECT_EQ(segunda->medicamento()->etiqueta(), QStringLiteral("Medicamento 1"));
    tocar(segunda->botonQuitar());
    EXPECT_TRUE(f->receta().isEmpty());
    // The note for an empty prescription comes back with the last line gone, and the next line
    // added starts again at 1.
    EXPECT_TRUE(hijo<QLabel>(f, "sinMedicamentos")->isVisible());
    tocar(hijo<QAbstractButton>(f, "agregarMedicamento"));
    ASSERT_EQ(f->receta().size(), 1);
    EXPECT_EQ(f->receta()[0]->medicamento()->etiqueta(), QStringLiteral("Medicamento 1"));
}

// A failed save shows the backend's message alone and keeps what was typed; a second press while a save runs
// sends nothing more.
TEST_F(ConsultaFormTest, UnGuardadoFallidoYUnoEnCurso) {
    // The delay keeps the save running long enough to look at the button and try a second save in
    // the meantime.
    backend.on("POST", kCrear, FakeResponse::json(422, Json{{"message", "El motivo es muy largo."}}).withDelay(100ms));
    ConsultaFormScreen* f = abrirForm();
    f->motivo()->setText(QStringLiteral("Control"));
    tocar(f->botonGuardar());
    EXPECT_EQ(f->botonGuardar()->text(), QStringLiteral("Guardando..."));
    EXPECT_FALSE(f->botonGuardar()->isEnabled());
    // Called directly, since the button is disabled by now: this checks that the form itself
    // ignores a second save, not just that the button can't be pressed.
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("El motivo es muy largo."));
    // Counted once the message is up, when the first save has been answered, so a second request
    // would have been seen.
    EXPECT_EQ(backend.requestsTo("POST", kCrear).size(), 1);
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_EQ(f->motivo()->text(), QStringLiteral("Control"));
    EXPECT_EQ(f->botonGuardar()->text(), QStringLiteral("Guardar consulta"));
    // A failed save must release the form; the retry below depends on it.
    EXPECT_TRUE(f->botonGuardar()->isEnabled());

    // No answer at all: the general message.
    backend.on("POST", kCrear, FakeResponse::drop());
    f->guardar();
    // Waits for the exact text because the earlier message may still be showing, and a check for
    // any message would end too soon.
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Ocurrió un error. Intentá de nuevo."); }));
    EXPECT_EQ(shell->navegador()->top(), f);
}

// Leaving while the save runs: no message afterwards, nothing changes on screen, the opener gets nothing.
TEST_F(ConsultaFormTest, SalirConElGuardadoEnCurso) {
    // A save that succeeds and one that fails must look the same to someone who has already left.
    for (int status : {201, 500}) {
        // Without this, the request of the first round would satisfy the wait for one request in
        // the second, and the page would be left too early.
        backend.clearRequests();
        backend.on("POST", kCrear, FakeResponse::json(status, consultaJson()).withDelay(100ms));
        // Still filled from the previous round, it would end the wait below before the new page
        // had closed.
        resultado.reset();
        ConsultaFormScreen* f = abrirForm();
        f->motivo()->setText(QStringLiteral("Control"));
        f->guardar();
        // Leaving only makes the case once the request is at the backend; its answer takes another
        // 100 ms.
        ASSERT_TRUE(backend.waitForRequests(1));
        tocar(f->findChild<BarraDePagina*>()->botonVolver());
        ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
        // The page has closed but hands back nothing, even in the round where the backend accepts
        // the consultation.
        EXPECT_FALSE(resultado->has_value());
        procesarEventos(250);  // the answer arrives after the page left
        EXPECT_EQ(snack(), QString()) << status;
        EXPECT_EQ(shell->navegador()->top(), base) << status;
        // A late success must not close a second page either: just the base remains, as when the
        // page was left.
        EXPECT_EQ(shell->navegador()->depth(), 1) << status;
    }
}

}  // namespace
