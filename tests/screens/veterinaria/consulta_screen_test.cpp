// The consultation view over the fake backend: its states, what it shows of a consultation, the prescription
// actions (the document's file name, the public link and the addresses it refuses to open), and editing.
#include "screens/veterinaria/consulta_screen.h"

#include "veterinaria_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "screens/veterinaria/acciones_receta.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/consulta_form_screen.h"
#include "screens/veterinaria/estudios.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

using namespace veterinaria_test;
using namespace std::chrono_literals;

// A scenario registers its answers on these routes of the fake backend (the consultation, its pet
// and the prescription's link) before it builds the page, and registering a route again replaces
// the answer for later requests. The page then loads the consultation and its pet, and the title,
// the pencil and the prescription actions depend on both. Checks find widgets by object name and
// read the fakes for printing, clipboard and browser. Since answers arrive through the event loop,
// a check that depends on one comes after a wait.
const QString kConsulta = QStringLiteral("/veterinaria/consultas/c-1");
const QString kMascota = QStringLiteral("/veterinaria/mascotas/m-1");
const QString kEnlace = QStringLiteral("/veterinaria/consultas/c-1/enlace");

// Two unequal lines on purpose: the first carries dose, frequency and instructions, the second
// just the medicine's name, so one consultation covers a full row and a bare one. Tests that count
// rows rely on there being two.
Json conReceta() {
    return consultaJson(
        {{"receta",
          Json::array({lineaDeReceta("Meloxicam",
                                     {{"dosis", "5 mg"}, {"frecuencia", "cada 24 h"}, {"indicaciones", "Con comida"}}),
                       lineaDeReceta("Otomax")})}});
}

// Keys in extra overwrite the defaults one by one. {{"vence", nullptr}} therefore leaves "vence"
// present with a null value; it does not remove it. An answer that lacks a key has to be built by
// hand, as the "sin whatsapp" case does.
Json enlaceJson(Json extra = Json::object()) {
    Json e{{"enlace", "https://recetas.ejemplo.com/r/abc123"},
           {"vence", "2025-03-12T12:00:00Z"},  // the same day in the zones the tests run in
           {"whatsapp", "https://wa.me/?text=Receta%20de%20Luna%3A%20https%3A%2F%2Frecetas.ejemplo.com%2Fr%2Fabc123"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
    return e;
}

class ConsultaScreenTest : public VeterinariaFixture {
protected:
    // The pet loads correctly by default, because abrirConsulta waits for it. A test that needs
    // the pet to fail registers kMascota again.
    void SetUp() override {
        VeterinariaFixture::SetUp();
        backend.on("GET", kMascota, FakeResponse::json(200, mascotaJson()));
    }
    // Registers the consultation, opens the page and waits for the pet, since the name, the pencil
    // and the prescription actions need it. It can be called repeatedly in one test. The wait is
    // not asserted: if the pet never arrives, the page is still returned without one.
    ConsultaScreen* abrirConsulta(const Json& consulta) {
        backend.on("GET", kConsulta, FakeResponse::json(200, consulta));
        abrir();
        auto* s = empujar(new ConsultaScreen(QStringLiteral("c-1")));
        esperarHasta([&] { return s->mascota().has_value(); });
        // One more pass of the event loop, so that work queued by the pet's arrival is done before
        // a test looks at the widgets.
        procesarEventos();
        return s;
    }
    // A missing label gives a marker such as "<sin motivo>" instead of a null dereference, so the
    // failed comparison names the widget that was not found and cannot be mistaken for a label
    // with empty text.
    static QString texto(const QWidget* en, const char* nombre) {
        const auto* l = hijo<QLabel>(en, nombre);
        return l ? l->text() : QStringLiteral("<sin %1>").arg(QString::fromLatin1(nombre));
    }
    // A field that does not exist and one without a value both give an empty string. To tell the
    // two apart, look the Dato up directly, as the checks for nullptr and isVisible() do.
    static QString dato(const QWidget* en, const char* nombre) {
        const auto* d = hijo<Dato>(en, nombre);
        return d && d->conValor() ? d->valor() : QString();
    }
    // Null when the page has built no prescription actions, which is what the tests of their
    // absence compare against.
    static AccionesReceta* acciones(const QWidget* s) { return s->findChild<AccionesReceta*>(); }
    // Matches the entry by its exact visible text. A text that is not in the menu triggers nothing
    // and reports nothing here, so the failure shows up later, in the caller's wait.
    static void menu(AccionesReceta* a, const QString& entrada) {
        for (QAction* x : a->menu()->actions())
            if (x->text() == entrada) x->trigger();
        procesarEventos();
    }
};

TEST_F(ConsultaScreenTest, CargandoYCargaFallida) {
    // An answer that never comes holds the page in its loading state, so the two checks below need
    // no wait and cannot race with a reply.
    backend.on("GET", kConsulta, FakeResponse::hang());
    abrir();
    auto* s = empujar(new ConsultaScreen(QStringLiteral("c-1")));
    EXPECT_EQ(s->panel()->pagina(), AsyncPane::Pagina::cargando);
    EXPECT_FALSE(s->barra()->isVisible());

    // The body brings a message of its own, "Se cayó", yet the pane has to show the screen's fixed
    // sentence.
    backend.on("GET", kConsulta, FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    abrir();
    auto* fallida = empujar(new ConsultaScreen(QStringLiteral("c-1")));
    ASSERT_TRUE(esperarHasta([&] { return fallida->panel()->pagina() == AsyncPane::Pagina::error; }));
    EXPECT_EQ(fallida->panel()->textoDeError(), QStringLiteral("No pudimos cargar la consulta."));
    EXPECT_TRUE(fallida->barra()->isVisible());
    // QString() compares equal to any empty string, so this asks for a title without text: no
    // consultation was loaded to name one.
    EXPECT_EQ(fallida->barra()->titulo(), QString());
    EXPECT_FALSE(fallida->accionEditar()->isVisible());
}

// Everything recorded, and only the vital signs measured; the attended time in Argentina's, the file name with
// the day as the backend sent it.
TEST_F(ConsultaScreenTest, MuestraLaConsultaYNombraLaReceta) {
    Json c = conReceta();
    c["veterinario"] = Json{{"name", "Dra. Paz"}};
    c["anamnesis"] = "Decaída desde ayer";
    c["peso_kg"] = 4.5;
    c["temperatura"] = 38.5;
    c["frecuencia_cardiaca"] = 80;
    c["condicion_corporal"] = 5;
    c["mucosas"] = "rosadas";
    c["diagnostico"] = "Gastritis";
    c["proximo_control"] = "2025-03-19";
    // Text made of spaces counts as no value, so the field stays hidden, as "examen" does with
    // nothing set for it here.
    c["observaciones"] = "   ";
    ConsultaScreen* s = abrirConsulta(c);
    EXPECT_EQ(s->barra()->titulo(), QStringLiteral("Consulta de Luna"));
    EXPECT_TRUE(s->accionEditar()->isVisible());
    EXPECT_EQ(texto(s, "motivo"), QStringLiteral("Control anual"));
    // 22:30 on 4 March at UTC-3 is 01:30 on 5 March in UTC. The screen therefore says the 4th
    // while the file name checked below says 05-03.
    EXPECT_EQ(texto(s, "atencion"), QStringLiteral("04/03/2025 22:30 · Atendió Dra. Paz"));
    EXPECT_EQ(dato(s, "anamnesis"), QStringLiteral("Decaída desde ayer"));
    EXPECT_EQ(dato(s, "peso"), QStringLiteral("4,5 kg"));
    EXPECT_EQ(dato(s, "temperatura"), QStringLiteral("38,5 °C"));
    EXPECT_EQ(dato(s, "frecuenciaCardiaca"), QStringLiteral("80 lpm"));
    // A vital sign that was not measured gets no widget at all, hence nullptr. The text fields
    // "observaciones" and "examen" are different: their widgets exist and are hidden, so those
    // checks call isVisible() on them.
    EXPECT_EQ(hijo<Dato>(s, "frecuenciaRespiratoria"), nullptr);
    EXPECT_EQ(hijo<Dato>(s, "hidratacion"), nullptr);
    EXPECT_EQ(dato(s, "condicion"), QStringLiteral("5 de 9"));
    EXPECT_EQ(dato(s, "mucosas"), QStringLiteral("rosadas"));
    EXPECT_EQ(dato(s, "diagnostico"), QStringLiteral("Gastritis"));
    EXPECT_EQ(dato(s, "proximoControl"), QStringLiteral("19/03/2025"));
    EXPECT_FALSE(hijo<Dato>(s, "observaciones")->isVisible());
    EXPECT_FALSE(hijo<Dato>(s, "examen")->isVisible());

    // Prescription rows: the detail and the instructions, each only when there is one.
    const QList<QWidget*> lineas = s->findChildren<QWidget*>(QStringLiteral("lineaReceta"));
    // Asserted and not just expected, because the rows are indexed below.
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(texto(lineas[0], "medicamento"), QStringLiteral("Meloxicam"));
    EXPECT_EQ(texto(lineas[0], "detalle"), QStringLiteral("5 mg · cada 24 h"));
    EXPECT_EQ(texto(lineas[0], "indicaciones"), QStringLiteral("Con comida"));
    EXPECT_EQ(hijo<QLabel>(lineas[1], "detalle"), nullptr);
    EXPECT_EQ(hijo<QLabel>(lineas[1], "indicaciones"), nullptr);
    EXPECT_EQ(hijo<QLabel>(s, "sinReceta"), nullptr);
    ASSERT_NE(s->estudios(), nullptr);

    AccionesReceta* a = acciones(s);
    ASSERT_NE(a, nullptr);
    tocar(a->botonImprimir());
    tocar(a->botonCompartir());
    // Both documents are produced asynchronously. Waiting for exactly one of each also guarantees
    // the [0] lookups below have an element.
    ASSERT_TRUE(esperarHasta([&] { return impresion->printed.size() == 1 && impresion->shared.size() == 1; }));
    EXPECT_EQ(impresion->printed[0].name, QStringLiteral("Receta Luna 05-03-2025.pdf"));
    EXPECT_EQ(impresion->printed[0].paintedPages, 1);
    EXPECT_EQ(impresion->shared[0].name, QStringLiteral("Receta Luna 05-03-2025.pdf"));
}

// Every divider of the page has the same room, 16, over it and under it: under the last data, and under the
// prescription's buttons or its "nothing prescribed" line above the studies.
TEST_F(ConsultaScreenTest, CadaDivisorTieneElMismoAire) {
    // Both variants are needed because what stands above the studies' divider changes: the
    // prescription's buttons in one, a line of text in the other.
    for (const bool receta : {true, false}) {
        SCOPED_TRACE(receta ? "con receta" : "sin receta");
        ConsultaScreen* s = abrirConsulta(receta ? conReceta() : consultaJson({{"diagnostico", "Gastritis"}}));
        ASSERT_NE(s->estudios(), nullptr);
        // What shows: texts and buttons, where the page has them.
        QList<QRect> contenido;
        // Widgets have different parents, so their positions are mapped to the screen's
        // coordinates before they are compared. Hidden ones are left out because they take up no
        // visible room.
        for (QWidget* w : s->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                contenido << QRect(w->mapTo(s, QPoint()), w->size());
        const QList<QFrame*> divisores = s->findChildren<QFrame*>(QStringLiteral("divisor"));
        int vistos = 0;
        for (const QFrame* d : divisores) {
            // Dividers inside the studies section belong to that section's own layout and are not
            // measured here.
            if (!d->isVisible() || s->estudios()->isAncestorOf(d)) continue;
            ++vistos;
            const QRect linea(d->mapTo(s, QPoint()), d->size());
            int encima = std::numeric_limits<int>::min();
            int debajo = std::numeric_limits<int>::max();
            // Keeps the nearest content on each side: the largest bottom above the line and the
            // smallest top below it. A widget that overlaps the line's rows counts for neither
            // side.
            for (const QRect& r : contenido) {
                if (r.bottom() < linea.top()) encima = std::max(encima, r.bottom());
                if (r.top() > linea.bottom()) debajo = std::min(debajo, r.top());
            }
            SCOPED_TRACE(linea.top());
            // QRect::bottom() is the last row inside the rectangle, so the free rows are the
            // difference minus one: content ending at row 99 and a line at row 116 leave 116 - 99
            // - 1 = 16.
            EXPECT_EQ(linea.top() - encima - 1, Espacio::l);
            EXPECT_EQ(debajo - linea.bottom() - 1, Espacio::l);
        }
        // Without this count a page that lost its dividers would pass, since the loop would have
        // nothing to measure.
        EXPECT_EQ(vistos, 2);
    }
}

// The name takes the UTC day, so 22:30 at -03:00 on the 4th gives 05-03. Slash, colon and quotes
// are dropped from the pet's name while spaces stay: Tom/Jerry: "el gris" becomes TomJerry el
// gris. The function is static, so no page is opened.
TEST_F(ConsultaScreenTest, NombreDelArchivoDeLaReceta) {
    const struct {
        const char* atendida;
        const char* nombre;
        const char* archivo;
    } casos[] = {
        {"2025-03-05T01:30:00Z", "Luna", "Receta Luna 05-03-2025.pdf"},
        {"2025-03-04T22:30:00-03:00", "Luna", "Receta Luna 05-03-2025.pdf"},  // the same instant
        {"2025-12-31T10:00:00Z", "Tom/Jerry: \"el gris\"", "Receta TomJerry el gris 31-12-2025.pdf"},
    };
    for (const auto& c : casos) {
        const ConsultaModel consulta = ConsultaModel::fromJson(consultaJson({{"atendida_at", c.atendida}}));
        const MascotaModel mascota = MascotaModel::fromJson(mascotaJson({{"nombre", c.nombre}}));
        EXPECT_EQ(AccionesReceta::nombreDeArchivo(consulta, mascota), QString::fromUtf8(c.archivo)) << c.atendida;
    }
}

TEST_F(ConsultaScreenTest, SinRecetaNiMascotaNoHayAcciones) {
    ConsultaScreen* s = abrirConsulta(consultaJson());
    EXPECT_EQ(texto(s, "sinReceta"), QStringLiteral("No se recetó nada en esta consulta."));
    EXPECT_EQ(acciones(s), nullptr);
    EXPECT_EQ(hijo<QWidget>(s, "signos")->isVisible(), false);

    // The pet cannot be loaded: no name, no pencil, no prescription actions; the rest is shown.
    backend.on("GET", kMascota, FakeResponse::json(404, Json{{"message", "No existe"}}));
    // The page is opened by hand because abrirConsulta would wait for a pet that never arrives.
    backend.on("GET", kConsulta, FakeResponse::json(200, conReceta()));
    abrir();
    auto* sinMascota = empujar(new ConsultaScreen(QStringLiteral("c-1")));
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("GET", kMascota).isEmpty() && sinMascota->consulta(); }));
    // Time for the pet's 404 to be handled, so that the absences below are not checked too early.
    procesarEventos(20);
    EXPECT_EQ(sinMascota->barra()->titulo(), QStringLiteral("Consulta"));
    EXPECT_FALSE(sinMascota->accionEditar()->isVisible());
    EXPECT_EQ(acciones(sinMascota), nullptr);
    EXPECT_EQ(sinMascota->findChildren<QWidget*>(QStringLiteral("lineaReceta")).size(), 2);
}

// "Copiar enlace": the link on the clipboard and its expiry in the message; WhatsApp opens the address as it
// came. An address that is not https (or "whatsapp:") is neither copied nor opened.
TEST_F(ConsultaScreenTest, ElEnlaceDeLaReceta) {
    const QString falla = QStringLiteral("No pudimos crear el enlace. Revisá la conexión.");
    // soloCopiar chooses the "Copiar enlace" entry over the WhatsApp button. An empty snack,
    // copiado or abierto means that effect must not happen. Every row has to expect a message or
    // an opened address, because the loop waits for one of the two.
    const struct {
        const char* caso;
        FakeResponse respuesta;
        bool soloCopiar;
        QString snack;
        QString copiado;
        QString abierto;
    } casos[] = {
        {"copiar",
         FakeResponse::json(200, enlaceJson()),
         true,
         QStringLiteral("Enlace copiado. Vence el 12/03/2025."),
         QStringLiteral("https://recetas.ejemplo.com/r/abc123"),
         {}},
        {"copiar sin vencimiento",
         FakeResponse::json(200, enlaceJson({{"vence", nullptr}})),
         true,
         QStringLiteral("Enlace copiado."),
         QStringLiteral("https://recetas.ejemplo.com/r/abc123"),
         {}},
        {"copiar un enlace http",
         FakeResponse::json(200, enlaceJson({{"enlace", "http://recetas.ejemplo.com/r/abc"}})),
         true,
         falla,
         {},
         {}},
        {"whatsapp",
         FakeResponse::json(200, enlaceJson()),
         false,
         {},
         {},
         QStringLiteral("https://wa.me/?text=Receta%20de%20Luna%3A%20https%3A%2F%2Frecetas.ejemplo.com%2Fr%2Fabc123")},
        {"whatsapp:",
         FakeResponse::json(200, enlaceJson({{"whatsapp", "whatsapp://send?text=Receta%20de%20Luna"}})),
         false,
         {},
         {},
         QStringLiteral("whatsapp://send?text=Receta%20de%20Luna")},
        {"javascript",
         FakeResponse::json(200, enlaceJson({{"whatsapp", "javascript:alert(1)"}})),
         false,
         falla,
         {},
         {}},
        {"sin whatsapp",
         FakeResponse::json(200, Json{{"enlace", "https://recetas.ejemplo.com/r/abc123"}}),
         false,
         falla,
         {},
         {}},
        {"error del servidor", FakeResponse::json(500, Json{{"message", "Se cayó"}}), true, falla, {}, {}},
        {"sin respuesta", FakeResponse::drop(), false, falla, {}, {}},
    };
    for (const auto& caso : casos) {
        // New fakes for each row, put in place before the page opens, so that writes and launches
        // count from zero.
        portapapeles = std::make_shared<FakeClipboard>();
        navegador = std::make_shared<FakeUrlLauncher>();
        ConsultaScreen* s = abrirConsulta(conReceta());
        AccionesReceta* a = acciones(s);
        ASSERT_NE(a, nullptr) << caso.caso;
        backend.on("POST", kEnlace, caso.respuesta);
        if (caso.soloCopiar)
            menu(a, QStringLiteral("Copiar enlace"));
        else
            tocar(a->botonWhatsapp());
        // Refusals are decided on the answer, so the request has to go out in the failing rows
        // too.
        ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", kEnlace).isEmpty(); })) << caso.caso;
        if (!caso.snack.isEmpty())
            ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); })) << caso.caso;
        else
            ASSERT_TRUE(esperarHasta([&] { return !navegador->launched.isEmpty(); })) << caso.caso;
        // Leaves time for an unwanted second effect to show, such as a message after the address
        // was opened.
        procesarEventos(20);
        EXPECT_EQ(snack(), caso.snack) << caso.caso;
        EXPECT_EQ(portapapeles->text(), caso.copiado) << caso.caso;
        // Counting writes as well as reading the text catches a refused link that would still
        // write an empty string to the clipboard.
        EXPECT_EQ(portapapeles->writes, caso.copiado.isEmpty() ? 0 : 1) << caso.caso;
        ASSERT_EQ(navegador->launched.size(), caso.abierto.isEmpty() ? 0 : 1) << caso.caso;
        // toEncoded() keeps the percent signs as they are. The default toString() would turn %20
        // into a space and could hide an address that was changed on its way.
        if (!caso.abierto.isEmpty()) EXPECT_EQ(navegador->launched[0].toEncoded(), caso.abierto.toUtf8()) << caso.caso;
        // Otherwise the next row's wait for the POST would be met by this row's request.
        backend.clearRequests();
    }
}

TEST_F(ConsultaScreenTest, AnularElEnlace) {
    for (int status : {204, 500}) {
        ConsultaScreen* s = abrirConsulta(conReceta());
        // The failing answer has an empty body, so the message checked below cannot have come from
        // the backend.
        backend.on("DELETE", kEnlace,
                   status == 204 ? FakeResponse::empty(204) : FakeResponse::json(500, Json::object()));
        menu(acciones(s), QStringLiteral("Anular enlace enviado"));
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), status == 204 ? QStringLiteral("Listo: el enlace que se mandó ya no muestra la receta.")
                                         : QStringLiteral("No pudimos anularlo. Probá de nuevo."));
        EXPECT_EQ(dialogos()->abiertos(), 0);  // no confirmation
    }
}

// Leaving the view while the link is asked for: nothing is copied after it and no message shows.
TEST_F(ConsultaScreenTest, SalirConElEnlaceEnCurso) {
    ConsultaScreen* s = abrirConsulta(conReceta());
    // The delay opens a gap between request and answer. Waiting for the request before going back
    // makes sure the page is left inside that gap.
    backend.on("POST", kEnlace, FakeResponse::json(200, enlaceJson()).withDelay(100ms));
    menu(acciones(s), QStringLiteral("Copiar enlace"));
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", kEnlace).isEmpty(); }));
    tocar(s->barra()->botonVolver());
    // Longer than the 100 ms delay, so the answer has had time to arrive before the checks.
    procesarEventos(250);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), base);
}

// The pencil opens the form on the loaded consultation; when it closes, the consultation is read again, and
// after a save the view shows the saved values.
TEST_F(ConsultaScreenTest, EditarYVolverRecargaLaConsulta) {
    ConsultaScreen* s = abrirConsulta(conReceta());
    // Reads are counted from here, so the checks do not depend on how many the opening took.
    const qsizetype lecturas = backend.requestsTo("GET", kConsulta).size();
    tocar(s->accionEditar());
    auto* f = qobject_cast<ConsultaFormScreen*>(shell->navegador()->top());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->esEdicion());
    EXPECT_EQ(f->receta().size(), 2);
    tocar(f->findChild<BarraDePagina*>()->botonVolver());
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kConsulta).size() == lecturas + 1; }));
    procesarEventos(20);
    // The wait above proves that a reload happened; this, after more events, proves that there was
    // just one.
    EXPECT_EQ(backend.requestsTo("GET", kConsulta).size(), lecturas + 1);

    Json editada = conReceta();
    editada["motivo"] = "Control anual y vacunas";
    editada["peso_kg"] = 5;
    backend.on("PUT", kConsulta, FakeResponse::json(200, editada));
    tocar(s->accionEditar());
    f = qobject_cast<ConsultaFormScreen*>(shell->navegador()->top());
    ASSERT_NE(f, nullptr);
    // Changed once the form is already open, so the view cannot have read the new values before
    // the save.
    backend.on("GET", kConsulta, FakeResponse::json(200, editada));
    f->motivo()->setText(QStringLiteral("Control anual y vacunas"));
    f->peso()->setText(QStringLiteral("5"));
    f->guardar();
    // Both conditions are needed: the form closes first, and the new text may come later with the
    // reload.
    ASSERT_TRUE(esperarHasta(
        [&] { return shell->navegador()->top() == s && texto(s, "motivo") == "Control anual y vacunas"; }));
    // A whole number shows no decimals: 5 gives "5 kg", where 4.5 gave "4,5 kg".
    EXPECT_EQ(dato(s, "peso"), QStringLiteral("5 kg"));
}

}  // namespace
