// The pet record over the fake backend: its states, the identification tab, the tabs each user sees, the
// consultations tab and what it opens, the new consultation flow, a deceased pet, and the edit reload.
#include "screens/veterinaria/mascota_screen.h"

#include "veterinaria_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/consulta_form_screen.h"
#include "screens/veterinaria/consulta_screen.h"
#include "screens/veterinaria/estudios.h"
#include "screens/veterinaria/libreta_sanitaria.h"
#include "screens/veterinaria/mascota_form_screen.h"
#include "screens/veterinaria/medicacion_cronica.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {

using namespace veterinaria_test;

// Drives the pet record page in a window fed by canned HTTP replies and checks what it draws,
// which requests it sends and which page ends up on top. A test registers its replies, opens the
// record through the fixture helper, acts on tabs, rows or buttons, then waits for the page to
// settle. A route registered again answers with its newest reply, and several tests use this to
// change the server's data between two reads. Reload checks compare request counts taken before
// and after an action, so the first count must be taken once the initial loading has finished.
const QString kRutaDeFicha = QStringLiteral("/veterinaria/mascotas/m-1");
const QString kRutaDeConsultas = QStringLiteral("/veterinaria/mascotas/m-1/consultas");

// Kept apart from the full record so that the owner reload test can change the phone alone and put
// the result back under "dueno".
Json duenoDeFicha() {
    return Json{{"id", "d-1"},
                {"nombre", "Marta Gómez"},
                {"telefono", "011 15-1234-5678"},
                {"direccion", "Av. Rivadavia 1234"}};
}

// Luna with everything filled in, owner and clinical block included.
Json fichaCompleta() {
    // The chronic illnesses are deliberately null: the alert box must then appear for the allergy
    // alone, with its other cell empty.
    return mascotaJson({{"sexo", "hembra"},
                        {"castrado", true},
                        {"fecha_nacimiento", "2019-06-15"},
                        {"peso_kg", 12.5},
                        {"altura_cm", 48},
                        {"pelaje", "Atigrado"},
                        {"microchip", "985112003456789"},
                        {"senas_particulares", "Mancha blanca en el pecho"},
                        {"alimentacion", "Balanceado adulto"},
                        {"dueno", duenoDeFicha()},
                        {"clinica", Json{{"alergias", "Penicilina"}, {"enfermedades_cronicas", nullptr}}}});
}

// Helpers shared by the tests: opening a record, reading cells and labels by object name, and
// moving between tabs.
class MascotaScreenTest : public VeterinariaFixture {
protected:
    void SetUp() override {
        VeterinariaFixture::SetUp();
        // An empty consultation list is the default, so tests that merely pass through that tab
        // get a successful answer. Tests that need rows or a failure register the route again
        // before opening the page.
        backend.on("GET", kRutaDeConsultas, FakeResponse::json(200, Json{{"data", Json::array()}}));
    }
    // Registers the reply before the page is created, because the page requests its pet by itself
    // once opened. It returns after the model has arrived and pending events have run, so callers
    // can read the widgets straight away. The window is opened here too, hence a test that calls
    // this twice must use the newly returned pointer.
    MascotaScreen* abrirFicha(const Json& mascota, std::optional<UserModel> u = duena()) {
        backend.on("GET", kRutaDeFicha, FakeResponse::json(200, mascota));
        abrir(std::move(u));
        auto* s = empujar(new MascotaScreen(QStringLiteral("m-1")));
        esperarHasta([&] { return s->mascota().has_value(); });
        procesarEventos();
        return s;
    }
    // Gives an empty string both when the cell does not exist and when it exists without a value.
    // A test that must tell the two apart looks the cell up itself, as the one for cells without
    // data does.
    static QString dato(const QWidget* en, const char* nombre) {
        const auto* d = hijo<Dato>(en, nombre);
        return d && d->conValor() ? d->valor() : QString();
    }
    // A label that is not found also reads as empty, so a missing label fails a comparison with
    // real text instead of crashing the test.
    static QString texto(const QWidget* en, const char* nombre) {
        const auto* l = hijo<QLabel>(en, nombre);
        return l ? l->text() : QString();
    }
    static QStringList titulos(const QTabBar* t) {
        QStringList r;
        for (int i = 0; i < t->count(); ++i) r << t->tabText(i);
        return r;
    }
    // Events are processed after the change so that the page built for the tab and the button's
    // visibility are up to date when the caller looks.
    static void elegirPestana(MascotaScreen* s, int i) {
        s->pestanas()->setCurrentIndex(i);
        procesarEventos();
    }
    // Selects the tab first, because its content is null until then. The wait ends as soon as
    // loading is over, whether with data or with an error, so the same helper serves the failed
    // list; callers check which of the two they got. Null means that the tab holds another kind of
    // widget.
    ConsultasDeMascota* consultas(MascotaScreen* s) {
        elegirPestana(s, MascotaScreen::kPestanaConsultas);
        auto* c = qobject_cast<ConsultasDeMascota*>(s->contenido(MascotaScreen::kPestanaConsultas));
        if (c) esperarHasta([&] { return c->panel()->pagina() != AsyncPane::Pagina::cargando; });
        procesarEventos();
        return c;
    }
    QWidget* arriba() const { return shell->navegador()->top(); }
};

TEST_F(MascotaScreenTest, CargandoYCargaFallida) {
    // A request that is never answered holds the page in its loading state for as long as the
    // assertions need.
    backend.on("GET", kRutaDeFicha, FakeResponse::hang());
    abrir();
    auto* s = empujar(new MascotaScreen(QStringLiteral("m-1")));
    EXPECT_EQ(s->panel()->pagina(), AsyncPane::Pagina::cargando);
    EXPECT_FALSE(s->barra()->isVisible());
    EXPECT_FALSE(s->botonConsulta()->isVisible());

    backend.on("GET", kRutaDeFicha, FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    abrir();
    auto* fallida = empujar(new MascotaScreen(QStringLiteral("m-1")));
    ASSERT_TRUE(esperarHasta([&] { return fallida->panel()->pagina() == AsyncPane::Pagina::error; }));
    // The text shown is the page's own, not the "Se cayó" message that came with the 500.
    EXPECT_EQ(fallida->panel()->textoDeError(), QStringLiteral("No pudimos cargar la ficha."));
    // After a failure the bar is shown, unlike during loading, but its title stays empty because
    // no pet was read to take the name from. The edit action and the consultation button stay
    // hidden for the same lack of a pet.
    EXPECT_TRUE(fallida->barra()->isVisible());
    EXPECT_EQ(fallida->barra()->titulo(), QString());
    EXPECT_FALSE(fallida->accionEditar()->isVisible());
    EXPECT_FALSE(fallida->botonConsulta()->isVisible());
}

TEST_F(MascotaScreenTest, LaFichaMuestraLosDatosYElDueno) {
    MascotaScreen* s = abrirFicha(fichaCompleta());
    EXPECT_EQ(s->barra()->titulo(), QStringLiteral("Luna"));
    QWidget* f = s->ficha();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(texto(f, "nombre"), QStringLiteral("Luna"));
    // The age counts completed years: born on 15 June 2019, Luna is 5 from 15 June 2024 until the
    // day before her birthday in 2025. The expected text therefore depends on the date that the
    // page takes as today.
    EXPECT_EQ(texto(f, "lineaEncabezado"), QStringLiteral("Perro · Mestiza · 5 años"));
    EXPECT_EQ(dato(f, "sexo"), QStringLiteral("Hembra"));
    EXPECT_EQ(dato(f, "castrado"), QStringLiteral("Sí"));
    EXPECT_EQ(dato(f, "nacimiento"), QStringLiteral("15/06/2019"));
    // The JSON number 12.5 is written with a decimal comma, while the whole number 48 below gets
    // no decimals.
    EXPECT_EQ(dato(f, "peso"), QStringLiteral("12,5 kg"));
    EXPECT_EQ(dato(f, "altura"), QStringLiteral("48 cm"));
    EXPECT_EQ(dato(f, "pelaje"), QStringLiteral("Atigrado"));
    EXPECT_EQ(dato(f, "microchip"), QStringLiteral("985112003456789"));
    EXPECT_EQ(dato(f, "senas"), QStringLiteral("Mancha blanca en el pecho"));
    EXPECT_EQ(dato(f, "alimentacion"), QStringLiteral("Balanceado adulto"));
    EXPECT_EQ(dato(f, "observaciones"), QString());
    ASSERT_NE(hijo(f, "alerta"), nullptr);
    EXPECT_EQ(dato(f, "alergias"), QStringLiteral("Penicilina"));
    // One clinical field is enough for the box; the null one leaves its cell without a value.
    EXPECT_EQ(dato(f, "enfermedadesCronicas"), QString());

    auto* dueno = hijo<FilaDeLista>(f, "filaDueno");
    ASSERT_NE(dueno, nullptr);
    EXPECT_EQ(dueno->titulo(), QStringLiteral("Marta Gómez"));
    // Phone and address are joined into a single line, so the list has one element, not two.
    EXPECT_EQ(dueno->lineas(), QStringList{QStringLiteral("011 15-1234-5678 · Av. Rivadavia 1234")});
    tocar(dueno);
    // Checked first so that a tap that opens nothing stops the test here, before the name of the
    // top page is read.
    ASSERT_NE(arriba(), s);
    EXPECT_EQ(arriba()->objectName(), QStringLiteral("DuenoScreen"));
}

// Nothing entered leaves the cells out; "Castrado/a" false reads "No"; any sex but "macho" reads "Hembra".
TEST_F(MascotaScreenTest, CeldasSinDatosYSexo) {
    MascotaScreen* s = abrirFicha(mascotaJson());
    QWidget* f = s->ficha();
    // The cells still exist as widgets and report that they hold no value, so the lookup is
    // asserted before the value.
    for (const char* celda : {"sexo", "castrado", "nacimiento", "peso", "altura", "pelaje", "microchip"}) {
        ASSERT_NE(hijo<Dato>(f, celda), nullptr) << celda;
        EXPECT_FALSE(hijo<Dato>(f, celda)->conValor()) << celda;
    }
    // Without a birth date the age drops out together with its separator, leaving no trailing dot.
    EXPECT_EQ(texto(f, "lineaEncabezado"), QStringLiteral("Perro · Mestiza"));
    EXPECT_EQ(hijo(f, "filaDueno"), nullptr);

    // The match with "macho" is exact, so "Macho" with a capital falls through to "Hembra". Null
    // and an empty string give no sex at all, which the loop reads as an empty string.
    const struct {
        Json sexo;
        QString esperado;
    } casos[] = {{"macho", "Macho"}, {"hembra", "Hembra"}, {"Macho", "Hembra"}, {nullptr, ""}, {"", ""}};
    for (const auto& c : casos) {
        const MascotaModel m = MascotaModel::fromJson(mascotaJson({{"sexo", c.sexo}}));
        EXPECT_EQ(MascotaScreen::sexoDe(m).value_or(QString()), c.esperado) << c.sexo.dump();
    }
    // False is an answer and null is not: the first shows "No", the second leaves the cell without
    // a value as checked above.
    EXPECT_EQ(dato(abrirFicha(mascotaJson({{"castrado", false}}))->ficha(), "castrado"), QStringLiteral("No"));
}

TEST_F(MascotaScreenTest, CajaDeAlerta) {
    // The box depends on real text in at least one of the two fields. A missing block, a null
    // block and a field holding two spaces all count as nothing entered, while "Diabetes" alone is
    // enough.
    const struct {
        const char* caso;
        Json extra;
        bool alerta;
    } casos[] = {
        {"sin bloque clínico", Json::object(), false},
        {"bloque nulo", Json{{"clinica", nullptr}}, false},
        {"ambas vacías", Json{{"clinica", Json{{"alergias", "  "}, {"enfermedades_cronicas", nullptr}}}}, false},
        {"una crónica", Json{{"clinica", Json{{"alergias", nullptr}, {"enfermedades_cronicas", "Diabetes"}}}}, true},
    };
    for (const auto& c : casos) {
        MascotaScreen* s = abrirFicha(mascotaJson(c.extra));
        // With nothing to warn about the box is not created at all, so the check is for its
        // existence and not for its visibility.
        EXPECT_EQ(hijo(s->ficha(), "alerta") != nullptr, c.alerta) << c.caso;
    }
}

// The clinical view gives the five tabs and the button on "Consultas"; the edit right gives the pencil.
TEST_F(MascotaScreenTest, PestanasYAccionesSegunLosPermisos) {
    const QStringList todas = {"Ficha", "Consultas", "Medicación", "Vacunas", "Estudios"};
    // The two permissions are crossed in their four combinations, which shows that they act
    // independently: the tabs follow the clinical one and the edit action follows the other.
    const struct {
        QStringList permisos;
        QStringList pestanas;
        bool editar;
    } casos[] = {
        {{"ver_historia_clinica", "modificar_clientes"}, todas, true},
        {{"ver_historia_clinica"}, todas, false},
        {{"modificar_clientes"}, {"Ficha"}, true},
        {{}, {"Ficha"}, false},
    };
    for (const auto& c : casos) {
        MascotaScreen* s = abrirFicha(mascotaJson(), cajero(c.permisos));
        const QString caso = c.permisos.join(QLatin1Char(','));
        EXPECT_EQ(titulos(s->pestanas()), c.pestanas) << caso.toStdString();
        EXPECT_EQ(s->accionEditar()->isVisible(), c.editar) << caso.toStdString();
        EXPECT_EQ(s->pestanas()->currentIndex(), 0);
        EXPECT_FALSE(s->botonConsulta()->isVisible());
        // A user who sees only "Ficha" has no second tab to select, so the button check applies
        // just to the clinical cases.
        if (c.pestanas.size() > 1) {
            elegirPestana(s, 1);
            EXPECT_TRUE(s->botonConsulta()->isVisible()) << caso.toStdString();
        }
    }
}

// Each tab holds its page, with the pet's id; the button follows the tab selected.
TEST_F(MascotaScreenTest, ContenidoDeLasPestanasYBoton) {
    MascotaScreen* s = abrirFicha(mascotaJson());
    EXPECT_EQ(s->contenido(1), nullptr);  // built when first selected
    // Walks the four clinical tabs in order, which also builds their contents for the casts below.
    // Index 1 is the consultations tab, the one place where the button may show.
    for (int i : {1, 2, 3, 4}) {
        elegirPestana(s, i);
        EXPECT_EQ(s->botonConsulta()->isVisible(), i == 1) << i;
    }
    EXPECT_NE(qobject_cast<ConsultasDeMascota*>(s->contenido(1)), nullptr);
    EXPECT_NE(qobject_cast<MedicacionCronica*>(s->contenido(2)), nullptr);
    EXPECT_NE(qobject_cast<LibretaSanitaria*>(s->contenido(3)), nullptr);
    auto* estudios = qobject_cast<Estudios*>(s->contenido(4));
    ASSERT_NE(estudios, nullptr);
    EXPECT_EQ(estudios->mascotaId(), QStringLiteral("m-1"));
    // No consultation id and not embedded: here the studies belong to the pet as a whole, not to
    // one visit.
    EXPECT_EQ(estudios->consultaId(), std::nullopt);
    EXPECT_FALSE(estudios->embebido());
    elegirPestana(s, 0);
    EXPECT_FALSE(s->botonConsulta()->isVisible());
}

// The medication, health book and studies tabs stand on the same page: their heading row and its title keep the same
// edges from one tab to the next (the list's card lines up with the row), on a wide window and on a narrow one.
TEST_F(MascotaScreenTest, LasPestanasDeTratamientoTienenLosMismosBordes) {
    for (const int ancho : {1280, 800}) {
        SCOPED_TRACE(ancho);
        MascotaScreen* s = abrirFicha(mascotaJson());
        // The resize comes after opening because opening sets up the window; the events that
        // follow let the layout settle before positions are measured.
        shell->resize(ancho, 720);
        procesarEventos();
        std::optional<std::pair<QRect, QRect>> primera;
        for (const int i : {2, 3, 4}) {
            SCOPED_TRACE(i);
            elegirPestana(s, i);
            QWidget* pestana = s->contenido(i);
            ASSERT_NE(pestana, nullptr);
            const auto* titulo = hijo<QLabel>(pestana, "titulo");
            ASSERT_TRUE(titulo && titulo->isVisible());
            const QWidget* fila = titulo->parentWidget();
            // Both rectangles are mapped to the record page, since coordinates relative to each
            // tab's own parent could not be compared between tabs.
            const std::pair bordes{QRect(titulo->mapTo(s, QPoint()), titulo->size()),
                                   QRect(fila->mapTo(s, QPoint()), fila->size())};
            // The medication tab, first in the loop, sets the reference that the other two are
            // held to. The title's right edge is left out because the three headings differ in
            // length.
            if (!primera) primera = bordes;
            EXPECT_EQ(bordes.first.left(), primera->first.left());
            EXPECT_EQ(bordes.second.left(), primera->second.left());
            EXPECT_EQ(bordes.second.right(), primera->second.right());
            EXPECT_EQ(bordes.second.top(), primera->second.top());
        }
    }
}

// The signed-in user changes to one without the clinical view while a clinical tab is selected.
TEST_F(MascotaScreenTest, CambiaElUsuarioConUnaPestanaClinicaElegida) {
    MascotaScreen* s = abrirFicha(mascotaJson());
    elegirPestana(s, 3);
    // Replaces the session in the live container, without reopening the page, so the page itself
    // has to react to the change.
    c->container().read(authControllerProvider.notifier()).setState(Sesion::data(cajero({})));
    procesarEventos();
    EXPECT_EQ(titulos(s->pestanas()), QStringList{"Ficha"});
    // Index 3 no longer exists once a single tab is left, so the selection must fall back to the
    // record.
    EXPECT_EQ(s->pestanas()->currentIndex(), 0);
    EXPECT_FALSE(s->accionEditar()->isVisible());
    EXPECT_FALSE(s->botonConsulta()->isVisible());
    EXPECT_TRUE(s->ficha()->isVisible());
}

TEST_F(MascotaScreenTest, ListaDeConsultas) {
    // This record fills every optional part of a row, while the plain one placed after it has
    // neither vet, diagnosis nor prescription. The two are listed in the order the server sent
    // them.
    Json conTodo = consultaJson({{"id", "c-2"},
                                 {"motivo", "Vómitos"},
                                 {"atendida_at", "2025-03-08T14:00:00Z"},
                                 {"veterinario", Json{{"name", "Dra. Paz"}}},
                                 {"diagnostico", "Gastritis"},
                                 {"receta", Json::array({lineaDeReceta("Omeprazol")})}});
    backend.on("GET", kRutaDeConsultas,
               FakeResponse::json(200, Json{{"data", Json::array({conTodo, consultaJson()})}}));
    MascotaScreen* s = abrirFicha(mascotaJson());
    ConsultasDeMascota* lista = consultas(s);
    ASSERT_NE(lista, nullptr);
    const QList<FilaDeLista*> filas = lista->findChildren<FilaDeLista*>(QStringLiteral("filaConsulta"));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0]->titulo(), QStringLiteral("Vómitos"));
    // The subtitle is one element with line breaks inside. The time is converted from UTC to local
    // time three hours behind, so 14:00Z reads 11:00.
    EXPECT_EQ(filas[0]->lineas(), QStringList{QStringLiteral("08/03/2025 11:00\nDra. Paz\nGastritis")});
    ASSERT_NE(hijo<QLabel>(filas[0], "tieneReceta"), nullptr);
    EXPECT_EQ(hijo<QLabel>(filas[0], "tieneReceta")->toolTip(), QStringLiteral("Tiene receta"));
    EXPECT_EQ(filas[1]->titulo(), QStringLiteral("Control anual"));
    // Parts that are absent leave no blank line behind: just the date and time remain.
    EXPECT_EQ(filas[1]->lineas(), QStringList{QStringLiteral("04/03/2025 22:30")});
    EXPECT_EQ(hijo<QLabel>(filas[1], "tieneReceta"), nullptr);

    // A long diagnosis stays on one line.
    const ConsultaModel larga =
        ConsultaModel::fromJson(consultaJson({{"diagnostico", std::string(200, 'x') + "\nfin"}}));
    // The diagnosis is 200 letters, a line break and "fin". Splitting the subtitle gives exactly
    // two parts, the date and the diagnosis, so the break inside the diagnosis must have
    // disappeared.
    const QStringList partes = ConsultasDeMascota::subtituloDe(larga).split(QLatin1Char('\n'));
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(partes[1].endsWith(QStringLiteral("…")));
    // The extra character is the ellipsis, which is added after the cut and not counted within the
    // limit.
    EXPECT_EQ(partes[1].size(), ConsultasDeMascota::kLargoDelDiagnostico + 1);

    // A row opens its consultation; closing it reads the consultations again.
    backend.on("GET", QStringLiteral("/veterinaria/consultas/c-2"), FakeResponse::json(200, conTodo));
    // Counted after the first load and before the row is tapped, so the one additional read can
    // only come from closing the consultation.
    const qsizetype lecturas = backend.requestsTo("GET", kRutaDeConsultas).size();
    tocar(filas[0]);
    auto* vista = qobject_cast<ConsultaScreen*>(arriba());
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->consultaId(), QStringLiteral("c-2"));
    shell->navegador()->pop();
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kRutaDeConsultas).size() == lecturas + 1; }));
    EXPECT_EQ(arriba(), s);
}

TEST_F(MascotaScreenTest, ConsultasVaciasYFallidas) {
    MascotaScreen* s = abrirFicha(mascotaJson());
    ConsultasDeMascota* lista = consultas(s);
    ASSERT_NE(lista, nullptr);
    // An empty answer is a successful one: the panel is on its data page and the list itself shows
    // the empty text.
    EXPECT_EQ(lista->panel()->pagina(), AsyncPane::Pagina::datos);
    EXPECT_EQ(lista->lista()->vacio()->titulo()->text(), QStringLiteral("Todavía no tiene consultas."));
    EXPECT_TRUE(lista->lista()->vacio()->isVisible());

    backend.on("GET", kRutaDeConsultas, FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    s = abrirFicha(mascotaJson());
    lista = consultas(s);
    ASSERT_TRUE(esperarHasta([&] { return lista->panel()->pagina() == AsyncPane::Pagina::error; }));
    EXPECT_EQ(lista->panel()->textoDeError(), QStringLiteral("No pudimos cargar las consultas."));
    EXPECT_EQ(s->barra()->titulo(), QStringLiteral("Luna"));  // only the tab failed

    // The failed list can be pulled: that retries it.
    ASSERT_TRUE(lista->area()->isVisible());
    // The good reply has to be in place before the pull, since the pull sends the request again at
    // once.
    backend.on("GET", kRutaDeConsultas, FakeResponse::json(200, Json{{"data", Json::array({consultaJson()})}}));
    lista->area()->refrescar();
    ASSERT_TRUE(esperarHasta([&] { return lista->panel()->pagina() == AsyncPane::Pagina::datos; }));
    EXPECT_EQ(lista->mostradas().size(), 1);
}

// Saving leads to the new consultation's view; closing the form leads back; both read the consultations and
// the pet again.
TEST_F(MascotaScreenTest, NuevaConsulta) {
    backend.on("POST", kRutaDeConsultas, FakeResponse::json(201, consultaJson({{"id", "c-9"}, {"motivo", "Tos"}})));
    backend.on("GET", QStringLiteral("/veterinaria/consultas/c-9"),
               FakeResponse::json(200, consultaJson({{"id", "c-9"}, {"motivo", "Tos"}})));
    // Goes through both ways out of the form, closing first and saving second, and expects the
    // same rereads from each.
    for (bool guardar : {false, true}) {
        MascotaScreen* s = abrirFicha(mascotaJson());
        ASSERT_NE(consultas(s), nullptr);
        // Taken after the tab has loaded, so that the initial reads of the list and the pet are
        // not mistaken for the reloads expected later.
        const qsizetype consultasLeidas = backend.requestsTo("GET", kRutaDeConsultas).size();
        const qsizetype mascotaLeida = backend.requestsTo("GET", kRutaDeFicha).size();
        tocar(s->botonConsulta());
        auto* form = qobject_cast<ConsultaFormScreen*>(arriba());
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->esEdicion());
        if (guardar) {
            form->motivo()->setText(QStringLiteral("Tos"));
            form->guardar();
            // Saving is asynchronous: the consultation view appears once the POST has been
            // answered, and its id, c-9, comes from that answer.
            ASSERT_TRUE(esperarHasta([&] { return qobject_cast<ConsultaScreen*>(arriba()) != nullptr; }));
            EXPECT_EQ(qobject_cast<ConsultaScreen*>(arriba())->consultaId(), QStringLiteral("c-9"));
        } else {
            tocar(form->findChild<BarraDePagina*>()->botonVolver());
            ASSERT_TRUE(esperarHasta([&] { return arriba() == s; }));
        }
        ASSERT_TRUE(esperarHasta([&] {
            return backend.requestsTo("GET", kRutaDeConsultas).size() > consultasLeidas &&
                   backend.requestsTo("GET", kRutaDeFicha).size() > mascotaLeida;
        })) << guardar;
        // Allows a stray late POST to arrive before the count is checked, which matters most in
        // the round that must send none.
        procesarEventos(20);
        EXPECT_EQ(backend.requestsTo("POST", kRutaDeConsultas).size(), guardar ? 1 : 0);
        // Empties the request log so that the second round counts its POST from zero and expects
        // exactly 1.
        backend.clearRequests();
    }
}

TEST_F(MascotaScreenTest, MascotaFallecida) {
    // The age stops at the day of death: from 10 January 2012 to 20 February 2024 makes 12 years.
    // Counting up to any day from 10 January 2025 on would give 13 or more.
    MascotaScreen* s = abrirFicha(mascotaJson({{"fecha_nacimiento", "2012-01-10"}, {"fallecida_at", "2024-02-20"}}));
    EXPECT_EQ(texto(s->ficha(), "lineaEncabezado"),
              QStringLiteral("Perro · Mestiza · 12 años · Falleció el 20/02/2024"));
    // Death takes away the means to add a consultation, not the history: the five tabs stay and
    // the button is hidden even on the consultations tab.
    EXPECT_EQ(titulos(s->pestanas()).size(), 5);
    for (int i : {0, 1, 2, 3, 4}) {
        elegirPestana(s, i);
        EXPECT_FALSE(s->botonConsulta()->isVisible()) << i;
    }
}

// "Editar ficha" opens the form on the loaded pet; when it closes the pet is read again and redrawn.
TEST_F(MascotaScreenTest, EditarYVolverRecargaLaFicha) {
    MascotaScreen* s = abrirFicha(mascotaJson());
    const qsizetype lecturas = backend.requestsTo("GET", kRutaDeFicha).size();
    tocar(s->accionEditar());
    ASSERT_NE(qobject_cast<MascotaFormScreen*>(arriba()), nullptr);
    // Changed while the form is open, so the old name can only be replaced by a read made after
    // the form closes.
    backend.on("GET", kRutaDeFicha, FakeResponse::json(200, mascotaJson({{"nombre", "Luna Mora"}})));
    shell->navegador()->pop();
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kRutaDeFicha).size() == lecturas + 1; }));
    // The request is logged before its answer has been drawn, so the new title needs a wait of its
    // own.
    ASSERT_TRUE(esperarHasta([&] { return s->barra()->titulo() == QStringLiteral("Luna Mora"); }));
    EXPECT_EQ(texto(s->ficha(), "nombre"), QStringLiteral("Luna Mora"));
}

// The owner page opened from the owner row: when it closes the pet is read again, with the owner's data as it
// now is (a phone edited there shows here).
TEST_F(MascotaScreenTest, VolverDelDuenoRecargaLaFicha) {
    MascotaScreen* s = abrirFicha(fichaCompleta());
    const qsizetype lecturas = backend.requestsTo("GET", kRutaDeFicha).size();
    tocar(hijo<FilaDeLista>(s->ficha(), "filaDueno"));
    ASSERT_EQ(arriba()->objectName(), QStringLiteral("DuenoScreen"));
    Json duenoNuevo = duenoDeFicha();
    duenoNuevo["telefono"] = "011 15-8765-4321";
    Json ficha = fichaCompleta();
    ficha["dueno"] = duenoNuevo;
    // Must be registered before the pop, which is what triggers the reread; otherwise the old
    // phone would come back.
    backend.on("GET", kRutaDeFicha, FakeResponse::json(200, ficha));
    shell->navegador()->pop();
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kRutaDeFicha).size() == lecturas + 1; }));
    ASSERT_TRUE(esperarHasta([&] {
        // The row is looked up on each pass because redrawing may replace the widget; a pointer
        // kept from before the reload could be dangling.
        const auto* fila = hijo<FilaDeLista>(s->ficha(), "filaDueno");
        return fila && fila->lineas() == QStringList{QStringLiteral("011 15-8765-4321 · Av. Rivadavia 1234")};
    }));
}

}  // namespace
