// The pet form: the body its controller builds (fifteen keys always, the clinical two only for who may see the
// history, null where nothing was written), what the page sends on creating and on editing, what it refuses (a
// blank name; a weight or height that cannot be read, which would erase the stored one), a failed save, and a save
// that outlives the page.
#include "screens/veterinaria/mascota_form_screen.h"

#include "tratamiento_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_theme.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/primary_button.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/campos_de_mascota.h"

#include "support/contraste.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <chrono>

namespace {

using namespace tratamiento_test;
using testing_support::contraste;
using namespace std::chrono_literals;

// Checks the pet form at two levels. The first tests fill a `FormMascotaController` directly and
// compare the JSON it builds, with no page involved. The others push the page on the shell's
// navigator against a fake backend, fill in its fields and look at both ends: the request the
// backend recorded and the value the page hands back on closing. That value reaches `resultado`
// through a coroutine that waits for the page, so a test has to wait until it is filled before
// reading it.
const QString kCrearMascota = QStringLiteral("/veterinaria/duenos/d-1/mascotas");
const QString kActualizarMascota = QStringLiteral("/veterinaria/mascotas/m-1");

// Left without its closing brace, so a case can either close it or add the two clinical keys
// first. The approximate-birth flag is the one untouched field that goes as false and not as null.
constexpr const char* kMascotaNuevaSinNada =
    R"({"nombre":"Toby","especie":"perro","raza":null,"sexo":null,"fecha_nacimiento":null,"nacimiento_aproximado":false,)"
    R"("pelaje":null,"peso_kg":null,"altura_cm":null,"castrado":null,"microchip":null,"senas_particulares":null,)"
    R"("alimentacion":null,"observaciones":null,"fallecida_at":null)";

// ---- The controller alone ----

TEST(FormMascotaControllerTest, ElCuerpoDeUnaMascotaNueva) {
    struct Caso {
        const char* nombre;
        // Runs on a controller that already has the name Toby, so a case states only what it
        // changes.
        std::function<void(FormMascotaController&)> cambiar;
        bool conClinica;
        std::string esperado;
    };
    const Caso casos[] = {
        {"sin tocar nada", [](FormMascotaController&) {}, false, std::string(kMascotaNuevaSinNada) + "}"},
        // With the permission both keys go, null when blank; without it neither goes, not even as null.
        {"con clínica y en blanco", [](FormMascotaController& c) { c.alergias = "  "; }, true,
         std::string(kMascotaNuevaSinNada) + R"(,"alergias":null,"enfermedades_cronicas":null})"},
        {"sin clínica aunque escritas", [](FormMascotaController& c) { c.alergias = "Pulgas"; }, false,
         std::string(kMascotaNuevaSinNada) + "}"},
        {"todo escrito",
         [](FormMascotaController& c) {
             c.nombre = "  Toby ";
             c.especie = "gato";
             c.raza = "Siamés";
             c.sexo = "macho";
             c.fechaNacimiento = QDate(2021, 7, 5);
             c.nacimientoAproximado = true;
             c.pelaje = " Crema ";
             // The decimal comma becomes a point in the JSON, 4,5 going as 4.5; the height below
             // loses its spaces and goes as 25.0.
             c.peso = "4,5";
             c.altura = " 25 ";
             // There are three states here: false has to go as false, because an untouched field
             // goes as null.
             c.castrado = false;
             c.microchip = "985112003456789";
             c.senasParticulares = "Mancha en la oreja";
             c.alimentacion = "Balanceado";
             c.observaciones = "Arisco";
             c.alergias = "Penicilina";
             c.enfermedadesCronicas = "Renal";
         },
         true,
         R"({"nombre":"Toby","especie":"gato","raza":"Siamés","sexo":"macho","fecha_nacimiento":"2021-07-05",)"
         R"("nacimiento_aproximado":true,"pelaje":"Crema","peso_kg":4.5,"altura_cm":25.0,"castrado":false,)"
         R"("microchip":"985112003456789","senas_particulares":"Mancha en la oreja","alimentacion":"Balanceado",)"
         R"("observaciones":"Arisco","fallecida_at":null,"alergias":"Penicilina","enfermedades_cronicas":"Renal"})"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        FormMascotaController c;
        c.nombre = "Toby";
        caso.cambiar(c);
        // The text is compared, so a different key order, or 25 in place of 25.0, also fails.
        EXPECT_EQ(c.toJson(caso.conClinica).dump(), caso.esperado);
    }
}

TEST(FormMascotaControllerTest, DesdeUnaMascotaGuardada) {
    const MascotaModel m = MascotaModel::fromJson(mascotaJson({{"sexo", "hembra"},
                                                               {"fecha_nacimiento", "2020-05-01T00:00:00.000000Z"},
                                                               {"nacimiento_aproximado", true},
                                                               {"peso_kg", 12},
                                                               {"altura_cm", 4.25},
                                                               {"castrado", true},
                                                               {"fallecida_at", "2025-02-28"},
                                                               {"clinica", {{"alergias", "Pollo"}}}}));
    FormMascotaController c(m);
    EXPECT_EQ(c.peso, "12");  // a whole number without decimals
    // Written with the comma the form itself reads: 4.25 is shown as 4,25 and returns as 4.25.
    EXPECT_EQ(c.altura, "4,25");
    // A UTC midnight stays on its own day, whatever the zone.
    EXPECT_EQ(c.fechaNacimiento, QDate(2020, 5, 1));
    EXPECT_EQ(c.fallecidaAt, QDate(2025, 2, 28));
    // A round trip with nothing touched must lose nothing. The stored integer 12 passes through
    // text and goes out as 12.0; the chronic illnesses, absent from `clinica`, go as null.
    EXPECT_EQ(c.toJson(true).dump(),
              R"({"nombre":"Luna","especie":"perro","raza":"Mestiza","sexo":"hembra","fecha_nacimiento":"2020-05-01",)"
              R"("nacimiento_aproximado":true,"pelaje":null,"peso_kg":12.0,"altura_cm":4.25,"castrado":true,)"
              R"("microchip":null,"senas_particulares":null,"alimentacion":null,"observaciones":null,)"
              R"("fallecida_at":"2025-02-28","alergias":"Pollo","enfermedades_cronicas":null})");
    // A stored species and sex outside the lists go back unchanged.
    FormMascotaController raro(MascotaModel::fromJson(mascotaJson({{"especie", "huron"}, {"sexo", "x"}})));
    EXPECT_EQ(raro.toJson(false)["especie"], "huron");
    EXPECT_EQ(raro.toJson(false)["sexo"], "x");
}

TEST(FormMascotaControllerTest, NumerosLegibles) {
    // Blank counts as readable because it means no value. A thousands point or a unit is refused
    // instead of interpreted: 1.234,5 and 4 kg both fail.
    const struct {
        const char* texto;
        bool legible;
    } casos[] = {{"", true},     {"   ", true},      {"4,5", true},  {"12", true},
                 {"abc", false}, {"1.234,5", false}, {"4 kg", false}};
    for (const auto& caso : casos) {
        FormMascotaController c;
        c.peso = QString::fromUtf8(caso.texto);
        c.altura = QString::fromUtf8(caso.texto);
        EXPECT_EQ(c.pesoLegible(), caso.legible) << caso.texto;
        EXPECT_EQ(c.alturaLegible(), caso.legible) << caso.texto;
    }
}

// ---- The page ----

QCoro::Task<void> empujarForm(AppNavigator* nav, QWidget* pagina, std::optional<std::optional<MascotaModel>>* fin) {
    *fin = co_await nav->pushFor<MascotaModel>(pagina);
}

class MascotaFormTest : public TratamientoFixture {
protected:
    void SetUp() override {
        TratamientoFixture::SetUp();
        // Both answers differ from what the form sends, with the id m-9 here and a weight of 13
        // below, so a test can tell the pet the backend returned from the one typed in.
        backend.on("POST", kCrearMascota, FakeResponse::json(201, mascotaJson({{"id", "m-9"}, {"nombre", "Toby"}})));
        backend.on("PUT", kActualizarMascota, FakeResponse::json(200, mascotaJson({{"peso_kg", 13}})));
    }
    // Without a pet the page creates one; with a pet it edits it. The returned pointer is of use
    // only while the page stays open.
    MascotaFormScreen* abrirForm(std::optional<Json> mascota = std::nullopt, std::optional<UserModel> u = duena()) {
        abrir(std::move(u));
        std::optional<MascotaModel> m;
        if (mascota) m = MascotaModel::fromJson(*mascota);
        auto* f = new MascotaFormScreen(QStringLiteral("d-1"), m);
        // Started without waiting, since the coroutine ends only when the page closes. It writes
        // to `resultado` by address, so that member has to be alive until then.
        lanzar(empujarForm(shell->navegador(), f, &resultado), QStringLiteral("prueba"));
        procesarEventos();
        return f;
    }
    // Waits for a first request but returns the latest, or nothing when the wait runs out. If one
    // is already recorded it returns at once, so a second call for the same route may give the old
    // body.
    std::optional<Json> enviado(const QByteArray& metodo, const QString& ruta) {
        if (!esperarHasta([&] { return !backend.requestsTo(metodo, ruta).isEmpty(); })) return std::nullopt;
        return backend.requestsTo(metodo, ruta).constLast().json();
    }
    int escrituras() const {
        return int(backend.requestsTo("POST", kCrearMascota).size() +
                   backend.requestsTo("PUT", kActualizarMascota).size());
    }

    // The outer level is empty until the page closes; the inner one is empty if it closed without
    // a saved pet.
    std::optional<std::optional<MascotaModel>> resultado;
};

// "La fecha es aproximada" is the theme's box: 18 px, its frame at least 3:1 against the page, filled with the primary
// when checked.
TEST_F(MascotaFormTest, LaCasillaDeLaFechaAproximadaSeVe) {
    MascotaFormScreen* f = abrirForm();
    QCheckBox* casilla = f->form()->aproximado();
    ASSERT_TRUE(casilla->isVisible());
    QStyleOptionButton opcion;
    opcion.initFrom(casilla);
    // `initFrom` copies only the general state of the widget, so the label is set by hand before
    // asking the style where the box goes.
    opcion.text = casilla->text();
    const QRect caja = casilla->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcion, casilla);
    EXPECT_GE(caja.width(), 18);
    EXPECT_GE(caja.height(), 18);
    // Samples the shell and not the check box alone, so the colour is the one seen on the page.
    // The point is given in the check box's coordinates and moved to the shell's.
    const auto pixel = [&](QPoint en) {
        const QPoint enVentana = casilla->mapTo(shell.get(), en);
        return shell->grab(QRect(enVentana, QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    const QColor pagina = AppTheme::light().color(AppTheme::Color::fondoPagina);
    EXPECT_GE(contraste(pixel(QPoint(caja.left(), caja.center().y())), pagina), 3.0);
    casilla->setChecked(true);
    procesarEventos();
    // A contrast of 1 means equal luminance, so under 1.1 is the primary colour with a little
    // tolerance. Three pixels in from the corner is past the frame and on the fill.
    EXPECT_LT(
        contraste(pixel(QPoint(caja.left() + 3, caja.top() + 3)), AppTheme::light().color(AppTheme::Color::primario)),
        1.1);
}

// A drop-down's open list is a white menu whose first entry starts at its top: no strip of the page's colour above it.
TEST_F(MascotaFormTest, LaListaAbiertaNoTieneFranjas) {
    MascotaFormScreen* f = abrirForm();
    CampoDesplegable* especie = f->form()->especie();
    especie->setFocus(Qt::MouseFocusReason);
    especie->showPopup();
    procesarEventos();
    QAbstractItemView* vista = especie->view();
    ASSERT_TRUE(vista->isVisible());
    // The popup is a window of its own; grabbing it whole takes in the space above the list, where
    // a strip would show.
    QWidget* lista = vista->window();
    const QImage imagen = lista->grab().toImage();
    // `visualRect` is relative to the viewport, so the row is moved into the popup's coordinates
    // to match the image.
    const QRect primera(
        vista->visualRect(vista->model()->index(0, 0)).topLeft() + vista->viewport()->mapTo(lista, QPoint()),
        vista->visualRect(vista->model()->index(0, 0)).size());
    EXPECT_LE(primera.top(), 5);
    const QColor pagina = AppTheme::light().color(AppTheme::Color::fondoPagina);
    // Starts at 1 to leave out the popup's outermost row; with the first entry at 5, rows 1 to 4
    // are checked.
    for (int y = 1; y < primera.top(); ++y) EXPECT_NE(imagen.pixelColor(lista->width() / 2, y), pagina) << y;
    EXPECT_EQ(imagen.pixelColor(lista->width() / 2, primera.bottom() + 2), QColor(Qt::white));
    especie->hidePopup();
}

TEST_F(MascotaFormTest, UnaMascotaNuevaSeCreaParaElDuenoYVuelveGuardada) {
    MascotaFormScreen* f = abrirForm();
    FormMascota* form = f->form();
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), "Nueva mascota");
    EXPECT_EQ(form->fallecimiento(), nullptr);  // no date of death for a new pet
    EXPECT_TRUE(form->alergias()->isVisible());
    EXPECT_EQ(form->especie()->currentText(), "Perro");
    EXPECT_EQ(form->sexo()->currentText(), "Sin cargar");
    // No day after today can be picked for the birth.
    EXPECT_EQ(form->fechaNacimiento()->ultimaFecha(), QDate(2025, 3, 10));

    form->nombre()->setText(QStringLiteral(" Michi "));
    // The body below shows what the indexes stand for: species 1 is gato, sex 2 is hembra, and
    // castrado 2 goes as false.
    elegirItem(form->especie(), 1);
    elegirItem(form->sexo(), 2);
    elegirItem(form->castrado(), 2);  // "No"
    elegirFecha(form->fechaNacimiento(), QDate(2024, 1, 15));
    EXPECT_EQ(form->fechaNacimiento()->campo()->text(), "15/01/2024");
    form->aproximado()->setChecked(true);
    form->peso()->setText(QStringLiteral("4,5"));
    form->alergias()->setText(QStringLiteral("Ninguna conocida"));
    f->guardar();
    // The label changes within `guardar` itself, before the answer can be processed, so it is read
    // straight away.
    EXPECT_EQ(f->botonGuardar()->text(), "Guardando...");
    const std::optional<Json> cuerpo = enviado("POST", kCrearMascota);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"nombre":"Michi","especie":"gato","raza":null,"sexo":"hembra","fecha_nacimiento":"2024-01-15",)"
        R"("nacimiento_aproximado":true,"pelaje":null,"peso_kg":4.5,"altura_cm":null,"castrado":false,)"
        R"("microchip":null,"senas_particulares":null,"alimentacion":null,"observaciones":null,"fallecida_at":null,)"
        R"("alergias":"Ninguna conocida","enfermedades_cronicas":null})");
    // The outer level comes first: reading the inner one before the page has closed would
    // dereference an empty optional.
    ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
    ASSERT_TRUE(resultado->has_value());
    // The form never had an id, so m-9 shows that the page returns the backend's answer and not
    // its own fields.
    EXPECT_EQ((*resultado)->id, "m-9");
    EXPECT_EQ(shell->navegador()->top(), base);
}

TEST_F(MascotaFormTest, EditarMuestraLoGuardadoYLoDevuelveSinCambios) {
    MascotaFormScreen* f = abrirForm(mascotaJson({{"especie", "huron"},
                                                  {"sexo", "x"},
                                                  {"peso_kg", 12},
                                                  {"castrado", true},
                                                  {"fallecida_at", "2025-02-28"},
                                                  {"clinica", {{"alergias", "Pollo"}}}}));
    FormMascota* form = f->form();
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), "Editar Luna");
    // If the box fell back to a listed entry, saving would overwrite the stored code.
    EXPECT_EQ(form->especie()->currentText(), "huron");
    EXPECT_EQ(form->sexo()->currentText(), "x");
    EXPECT_EQ(form->castrado()->currentText(), "Sí");
    EXPECT_EQ(form->peso()->text(), "12");
    EXPECT_EQ(form->alergias()->text(), "Pollo");
    ASSERT_NE(form->fallecimiento(), nullptr);
    EXPECT_EQ(form->fallecimiento()->campo()->text(), "28/02/2025");
    // "Quitar fecha" of the date of death: back to a living pet.
    form->fallecimiento()->quitar();
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", kActualizarMascota);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"nombre":"Luna","especie":"huron","raza":"Mestiza","sexo":"x","fecha_nacimiento":null,)"
        R"("nacimiento_aproximado":false,"pelaje":null,"peso_kg":12.0,"altura_cm":null,"castrado":true,)"
        R"("microchip":null,"senas_particulares":null,"alimentacion":null,"observaciones":null,"fallecida_at":null,)"
        R"("alergias":"Pollo","enfermedades_cronicas":null})");
    EXPECT_TRUE(backend.requestsTo("POST", kCrearMascota).isEmpty());
    ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
    // 12 was sent, so 13 can only come from the answer.
    EXPECT_EQ((*resultado)->pesoKg, 13.0);
}

TEST_F(MascotaFormTest, SinPermisoDeHistoriaNiSeVenNiSeMandanLosDatosClinicos) {
    // This user may edit clients but has no permission for the history. The pet still brings an
    // allergy, so the keys missing below are due to the permission and not to a blank field.
    MascotaFormScreen* f =
        abrirForm(mascotaJson({{"clinica", {{"alergias", "Pollo"}}}}), cajero({"modificar_clientes"}));
    EXPECT_FALSE(f->form()->alergias()->isVisible());
    EXPECT_FALSE(f->form()->enfermedadesCronicas()->isVisible());
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", kActualizarMascota);
    ASSERT_TRUE(cuerpo);
    EXPECT_FALSE(cuerpo->contains("alergias"));
    EXPECT_FALSE(cuerpo->contains("enfermedades_cronicas"));
}

// Refused on the page, nothing sent: a blank name; a weight or height that is not a number (on an edit it would
// erase the stored one). An emptied weight goes as null.
TEST_F(MascotaFormTest, LoRechazadoNoSeManda) {
    // Each row has a single reason to be refused, the other fields being acceptable, so the
    // message can be tied to it.
    const struct {
        const char* nombre;
        const char* peso;
        const char* altura;
        const char* snack;
        bool errorPeso;
        bool errorAltura;
    } casos[] = {
        {"   ", "12", "", "Falta el nombre de la mascota.", false, false},
        {"Luna", "doce", "", "Revisá los números marcados.", true, false},
        {"Luna", "12", "1.234,5", "Revisá los números marcados.", false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.peso);
        MascotaFormScreen* f = abrirForm(mascotaJson({{"peso_kg", 12}}));
        f->form()->nombre()->setText(QString::fromUtf8(caso.nombre));
        f->form()->peso()->setText(QString::fromUtf8(caso.peso));
        f->form()->altura()->setText(QString::fromUtf8(caso.altura));
        f->guardar();
        procesarEventos(20);
        EXPECT_EQ(snack(), QString::fromUtf8(caso.snack));
        EXPECT_EQ(f->form()->peso()->errorText().isEmpty(), !caso.errorPeso);
        EXPECT_EQ(f->form()->altura()->errorText(), caso.errorAltura ? FormMascota::kNumeroIlegible : QString());
        EXPECT_FALSE(f->ocupado());
        EXPECT_EQ(escrituras(), 0);
        EXPECT_EQ(shell->navegador()->top(), f);
    }
    // Goes on with the page of the last round, still on top with the error on its height, to see
    // that correcting the field clears it.
    auto* f = qobject_cast<MascotaFormScreen*>(shell->navegador()->top());
    ASSERT_NE(f, nullptr);
    // An emptied field is a deliberate blank, so unlike an unreadable text it is accepted.
    f->form()->peso()->setText(QString());
    f->form()->altura()->setText(QStringLiteral("40"));
    f->guardar();
    EXPECT_EQ(f->form()->altura()->errorText(), QString());  // read now: the page closes once the save is answered
    const std::optional<Json> cuerpo = enviado("PUT", kActualizarMascota);
    ASSERT_TRUE(cuerpo);
    EXPECT_TRUE((*cuerpo)["peso_kg"].is_null());
    EXPECT_EQ((*cuerpo)["altura_cm"], Json(40.0));
}

TEST_F(MascotaFormTest, UnGuardadoFallidoDejaLaPaginaComoEstaba) {
    // The delay keeps the save running long enough to look at the button and to save again.
    backend.on("POST", kCrearMascota,
               FakeResponse::json(422, Json{{"message", "El microchip ya está registrado."}}).withDelay(100ms));
    MascotaFormScreen* f = abrirForm();
    f->form()->nombre()->setText(QStringLiteral("Toby"));
    f->form()->microchip()->setText(QStringLiteral("985112003456789"));
    f->guardar();
    EXPECT_FALSE(f->botonGuardar()->isEnabled());
    // Called directly, so the disabled button does not stop it: the page itself has to ignore the
    // call, as the single POST counted below shows.
    f->guardar();  // a second press while it runs
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), "El microchip ya está registrado.");
    EXPECT_EQ(backend.requestsTo("POST", kCrearMascota).size(), 1);
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_EQ(f->form()->microchip()->text(), "985112003456789");
    EXPECT_EQ(f->botonGuardar()->text(), "Guardar");
    EXPECT_TRUE(f->botonGuardar()->isEnabled());

    // Saving again also proves that the first failure left the page able to send.
    backend.on("POST", kCrearMascota, FakeResponse::drop());
    f->guardar();
    // Waits for the exact text because the earlier message may still be showing.
    ASSERT_TRUE(esperarHasta([&] { return snack() == "Ocurrió un error. Intentá de nuevo."; }));
    EXPECT_EQ(shell->navegador()->top(), f);
}

TEST_F(MascotaFormTest, SalirConElGuardadoEnCurso) {
    // Both outcomes are tried because each acts on an open page in its own way: a success closes
    // it with a result, a failure shows a message.
    for (int status : {201, 500}) {
        SCOPED_TRACE(status);
        // Without this, the request of the previous round would satisfy `waitForRequests` at once.
        backend.clearRequests();
        backend.on("POST", kCrearMascota, FakeResponse::json(status, mascotaJson()).withDelay(100ms));
        // A value left from the previous round would end the wait for closing before this page had
        // closed.
        resultado.reset();
        MascotaFormScreen* f = abrirForm();
        f->form()->nombre()->setText(QStringLiteral("Toby"));
        f->guardar();
        ASSERT_TRUE(backend.waitForRequests(1));
        tocar(f->findChild<BarraDePagina*>()->botonVolver());
        ASSERT_TRUE(esperarHasta([&] { return resultado.has_value(); }));
        // The page closed with no pet: going back does not hand over the result of the save, not
        // even when the answer is 201.
        EXPECT_FALSE(resultado->has_value());
        procesarEventos(250);  // the answer arrives after the page left
        EXPECT_EQ(snack(), QString());
        EXPECT_EQ(shell->navegador()->top(), base);
        // Depth 1 is `base` alone, so the late answer has neither closed a further page nor left
        // one behind.
        EXPECT_EQ(shell->navegador()->depth(), 1);
    }
}

}  // namespace
