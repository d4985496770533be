// The owner form over the fake backend: the bodies of a new owner (the owner's five keys, then the first pet) and
// of an edit (the five keys alone), what it refuses before sending, a refusal of the backend, and a save that
// outlives the page.
#include "screens/veterinaria/campos_de_mascota.h"
#include "screens/veterinaria/dueno_form_screen.h"

#include "pacientes_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/primary_button.h"
#include "screens/veterinaria/campos.h"

namespace {

using namespace pacientes_test;

// A new owner is saved with a POST to the first route and an existing one with a PUT to the
// second. The tests fill the form, save, and follow two separate results: the body that reached
// the fake backend, and the value the page leaves behind when it closes, kept in resultado. The
// routes look at respuesta when a request arrives, so a test can change the answer while the page
// is open.
const QString kRutaDuenoNuevo = QStringLiteral("/veterinaria/duenos");
const QString kRutaDuenoEditado = QStringLiteral("/veterinaria/duenos/d-1");

// Writes to fin only when the pushed page has closed. The pointer is used after the suspension, so
// what it points to has to outlive the page; the fixture passes its own member.
QCoro::Task<void> empujarYEsperarDueno(AppNavigator* nav, QWidget* pagina,
                                       std::optional<std::optional<DuenoModel>>* fin) {
    *fin = co_await nav->pushFor<DuenoModel>(pagina);
}

class DuenoFormTest : public PacientesFixture {
protected:
    void SetUp() override {
        PacientesFixture::SetUp();
        // Answers through a function so that respuesta is read per request. While it is unset, a
        // save succeeds: 201 here, 200 for the edit.
        backend.on("POST", kRutaDuenoNuevo, [this](const FakeRequest&) {
            return respuesta ? *respuesta : FakeResponse::json(201, duenoJson());
        });
        backend.on("PUT", kRutaDuenoEditado, [this](const FakeRequest&) {
            return respuesta ? *respuesta : FakeResponse::json(200, duenoJson());
        });
    }
    // Without dueno the form is for a new patient; with it, for editing that owner. The page is
    // pushed from a coroutine that stays suspended until it closes, so this returns with the form
    // still open.
    DuenoFormScreen* abrirForm(std::optional<Json> dueno = std::nullopt, std::optional<UserModel> u = duena()) {
        abrirCon(std::move(u));
        std::optional<DuenoModel> d;
        if (dueno) d = DuenoModel::fromJson(*dueno);
        auto* f = new DuenoFormScreen(d);
        lanzar(empujarYEsperarDueno(shell->navegador(), f, &resultado), QStringLiteral("prueba"));
        procesarEventos();
        return f;
    }
    // Gives the last body sent to the route, or nullopt if no request came in time, so callers
    // assert the result before they use it.
    std::optional<Json> enviado(const QByteArray& metodo, const QString& ruta) {
        if (!esperarHasta([&] { return !backend.requestsTo(metodo, ruta).isEmpty(); })) return std::nullopt;
        return backend.requestsTo(metodo, ruta).constLast().json();
    }
    // Adds both routes, so a count of 0 means that neither a creation nor an edit went out.
    qsizetype escrituras() const {
        return backend.requestsTo("POST", kRutaDuenoNuevo).size() + backend.requestsTo("PUT", kRutaDuenoEditado).size();
    }

    std::optional<FakeResponse> respuesta;
    // Two levels: the outer one is empty while the page is open, and the inner one is empty when
    // the page closed without a saved owner. Going back gives a value that holds nullopt; a
    // successful save gives a value that holds the owner.
    std::optional<std::optional<DuenoModel>> resultado;
};

TEST_F(DuenoFormTest, UnDuenoNuevoSeMandaConSuPrimeraMascotaAlFinal) {
    DuenoFormScreen* f = abrirForm();
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), QStringLiteral("Nuevo paciente"));
    EXPECT_EQ(f->telefono()->ayuda(), QStringLiteral("Para avisarle por WhatsApp"));
    EXPECT_EQ(f->telefono()->teclado(), CampoTexto::Teclado::phone);
    EXPECT_EQ(f->email()->teclado(), CampoTexto::Teclado::email);
    ASSERT_NE(f->mascota(), nullptr);
    EXPECT_TRUE(f->mascota()->alergias()->isVisibleTo(f)) << "the owner sees clinical records";

    // The outer spaces must be gone from the body, and an email made of spaces must travel as
    // null.
    f->nombre()->setText(QStringLiteral("  Laura Méndez "));
    f->telefono()->setText(QStringLiteral("011 15-1234-5678"));
    f->email()->setText(QStringLiteral("   "));
    f->mascota()->nombre()->setText(QStringLiteral(" Michi "));
    // As a person picks it: the form takes a choice from the list's activation.
    CampoDesplegable* especie = f->mascota()->especie();
    // The index is looked up by the key stored with the entry, which is also what the body
    // carries, and not by its visible text.
    especie->setCurrentIndex(especie->findData(QStringLiteral("gato")));
    emit especie->activated(especie->currentIndex());
    f->mascota()->alergias()->setText(QStringLiteral("Pollo"));
    tocar(f->botonGuardar());
    const std::optional<Json> cuerpo = enviado("POST", kRutaDuenoNuevo);
    ASSERT_TRUE(cuerpo);
    // Comparing the whole text fixes the order of the keys too, with "mascota" last. Fields left
    // untouched are sent as null and not left out, except "nacimiento_aproximado", which is false.
    EXPECT_EQ(cuerpo->dump(),
              R"({"nombre":"Laura Méndez","telefono":"011 15-1234-5678","direccion":null,"email":null,"dni_cuit":null,)"
              R"("mascota":{"nombre":"Michi","especie":"gato","raza":null,"sexo":null,"fecha_nacimiento":null,)"
              R"("nacimiento_aproximado":false,"pelaje":null,"peso_kg":null,"altura_cm":null,"castrado":null,)"
              R"("microchip":null,"senas_particulares":null,"alimentacion":null,"observaciones":null,)"
              R"("fallecida_at":null,"alergias":"Pollo","enfermedades_cronicas":null}})");
    ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
    ASSERT_TRUE(resultado->has_value());
    EXPECT_EQ((*resultado)->id, QStringLiteral("d-1"));
    EXPECT_EQ(shell->navegador()->top(), base);
}

// Without "ver_historia_clinica" the pet goes without its clinical keys.
TEST_F(DuenoFormTest, SinHistoriaClinicaLaMascotaVaSinAlergias) {
    DuenoFormScreen* f = abrirForm(std::nullopt, cajero({QStringLiteral("modificar_clientes")}));
    // isVisibleTo(f) asks whether the field would show if the form did, so the answer does not
    // depend on the form itself being on screen.
    EXPECT_FALSE(f->mascota()->alergias()->isVisibleTo(f));
    f->nombre()->setText(QStringLiteral("Jorge Paz"));
    f->mascota()->nombre()->setText(QStringLiteral("Rocco"));
    f->guardar();
    const std::optional<Json> cuerpo = enviado("POST", kRutaDuenoNuevo);
    ASSERT_TRUE(cuerpo);
    const Json& mascota = cuerpo->at("mascota");
    EXPECT_EQ(mascota.at("especie"), "perro") << "the species a new pet starts with";
    EXPECT_FALSE(mascota.contains("alergias"));
    EXPECT_FALSE(mascota.contains("enfermedades_cronicas"));
    // A full pet has 17 keys, as in the previous test's body; without the two clinical ones, 15
    // remain. The count also catches a clinical key sent under another name.
    EXPECT_EQ(mascota.size(), 15u);
}

TEST_F(DuenoFormTest, EditarMandaSoloLasCincoClavesDelDueno) {
    // A null email is loaded as an empty field and has to go back as null, the same as the address
    // emptied below.
    DuenoFormScreen* f = abrirForm(duenoJson({{"email", nullptr}}));
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), QStringLiteral("Datos del dueño"));
    EXPECT_EQ(f->mascota(), nullptr);
    EXPECT_EQ(f->nombre()->text(), QStringLiteral("Laura Méndez"));
    EXPECT_EQ(f->dni()->text(), QStringLiteral("28.456.789"));
    EXPECT_TRUE(f->email()->text().isEmpty());
    f->direccion()->setText(QString());
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", kRutaDuenoEditado);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(cuerpo->dump(), R"({"nombre":"Laura Méndez","telefono":"011 15-1234-5678","direccion":null,"email":null,)"
                              R"("dni_cuit":"28.456.789"})");
    ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
    EXPECT_TRUE(resultado->has_value());
}

// The owner's name is asked first, then (only for a new owner) the pet's; nothing is sent meanwhile.
TEST_F(DuenoFormTest, LoQueRehusaAntesDeMandar) {
    DuenoFormScreen* f = abrirForm();
    // The pet is named and the owner is not, so the first message can only be about the owner. The
    // names are then swapped to reach the second check.
    f->mascota()->nombre()->setText(QStringLiteral("Luna"));
    f->nombre()->setText(QStringLiteral("   "));
    f->guardar();
    EXPECT_EQ(snack(), QStringLiteral("Falta el nombre y apellido del dueño."));
    f->nombre()->setText(QStringLiteral("Laura Méndez"));
    f->mascota()->nombre()->setText(QStringLiteral("  "));
    f->guardar();
    EXPECT_EQ(snack(), QStringLiteral("Falta el nombre de la mascota."));
    // Lets a request that was wrongly started reach the backend before the writes are counted.
    procesarEventos();
    EXPECT_EQ(escrituras(), 0);
    EXPECT_EQ(shell->navegador()->top(), f);

    cerrarVentana();
    DuenoFormScreen* edicion = abrirForm(duenoJson());
    edicion->nombre()->setText(QString());
    edicion->guardar();
    EXPECT_EQ(snack(), QStringLiteral("Falta el nombre y apellido del dueño."));
    edicion->nombre()->setText(QStringLiteral("Laura"));
    edicion->guardar();
    EXPECT_TRUE(enviado("PUT", kRutaDuenoEditado).has_value()) << "an edit never asks for a pet";
}

// A refusal leaves the page open with what was typed, says why and clears the busy state.
TEST_F(DuenoFormTest, UnRechazoDelBackendDejaLaPaginaAbierta) {
    respuesta = FakeResponse::json(422, Json{{"message", "El email no es válido."},
                                             {"errors", {{"email", Json::array({"El email no es válido."})}}}})
                    .withDelay(100ms);
    DuenoFormScreen* f = abrirForm();
    f->nombre()->setText(QStringLiteral("Laura Méndez"));
    f->email()->setText(QStringLiteral("laura@"));
    f->mascota()->nombre()->setText(QStringLiteral("Luna"));
    tocar(f->botonGuardar());
    EXPECT_EQ(f->botonGuardar()->text(), QStringLiteral("Guardando..."));
    EXPECT_FALSE(f->botonGuardar()->isEnabled());
    f->guardar();  // a second press while busy sends nothing
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("El email no es válido."));
    // One write after two calls to guardar() shows that the second was ignored.
    EXPECT_EQ(escrituras(), 1);
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_EQ(f->email()->text(), QStringLiteral("laura@"));
    EXPECT_EQ(f->mascota()->nombre()->text(), QStringLiteral("Luna"));
    EXPECT_EQ(f->botonGuardar()->text(), QStringLiteral("Guardar"));
    EXPECT_TRUE(f->botonGuardar()->isEnabled());

    // Without an answer at all, the same: the page stays and says so.
    respuesta = FakeResponse::drop();
    f->guardar();
    // The count can be reached before the failure is handled, so the enabled button is what tells
    // that the save has ended. At least two, not exactly two, also accepts a dropped request being
    // sent again.
    ASSERT_TRUE(esperarHasta([&] { return escrituras() >= 2 && f->botonGuardar()->isEnabled(); }));
    EXPECT_EQ(shell->navegador()->top(), f);
}

// An answer that is no owner is no refusal to tell: the page says nothing, stays, and can be saved again.
TEST_F(DuenoFormTest, UnaRespuestaIlegibleNoSeMuestraEnLaPagina) {
    // The status says success but the body holds no owner, so this takes a different path from a
    // 422 or a lost connection.
    respuesta = FakeResponse::json(201, Json{{"ok", true}});
    DuenoFormScreen* f = abrirForm(duenoJson());
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return escrituras() == 1 && f->botonGuardar()->isEnabled(); }));
    procesarEventos();
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), f);
    // The page is still open, so its caller has received nothing, not even an empty result.
    EXPECT_FALSE(resultado.has_value());
}

// The page leaves while its save is on the way: the save is not cut short and its answer touches no page.
TEST_F(DuenoFormTest, SalirConElGuardadoEnCamino) {
    respuesta = FakeResponse::json(201, duenoJson()).withDelay(100ms);
    DuenoFormScreen* f = abrirForm();
    f->nombre()->setText(QStringLiteral("Laura Méndez"));
    f->mascota()->nombre()->setText(QStringLiteral("Luna"));
    f->guardar();
    // The request must have arrived before the page is left; otherwise this would test leaving
    // before saving.
    ASSERT_TRUE(backend.waitForRequests(1));
    tocar(f->findChild<BarraDePagina*>()->botonVolver());
    ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
    // Going back ends the page without an owner, even though the save is still on its way.
    EXPECT_FALSE(resultado->has_value());
    procesarEventos(250);  // the answer arrives after the page left
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), base);
    // Just the base page remains. A late answer that closed a page again would have taken this one
    // away.
    EXPECT_EQ(shell->navegador()->depth(), 1);
}

}  // namespace
