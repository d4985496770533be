// The new-employee form (its checks in order and the body it sends), the permissions page (the chosen keys
// in order, unknown keys kept), the commission parse, the report's rows and its month.
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "core/widgets/estado_vacio.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/leer_comision.h"

#include "empleados_fixture.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/selector_de_mes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include <chrono>

namespace {

using namespace empleados_test;

// The result has two layers: no value at all means the text is refused, while a value with an
// empty `porcentaje` means the field was left blank. Blank text therefore differs from "0", which
// reads as a commission of 0.
TEST(LeerComision, SoloEnterosDeCeroACien) {
    struct Caso {
        const char* texto;
        // Whether leerComision returns a value. When it is false, `porcentaje` is not compared.
        bool valido;
        std::optional<qint64> porcentaje;
    };
    // Both ends of the range count, so 0 and 100 pass while -1 and 101 fail, and outer blanks are
    // dropped, so " 7 " gives 7. Forms that a looser number parser would take are refused too:
    // "12.5", "1e2", "0x10", and a run of twenty nines, which does not fit in a qint64.
    const Caso casos[] = {
        {"", true, std::nullopt}, {"   ", true, std::nullopt}, {"0", true, 0},      {"100", true, 100},
        {" 7 ", true, 7},         {"101", false, {}},          {"-1", false, {}},   {"12.5", false, {}},
        {"abc", false, {}},       {"1e2", false, {}},          {"0x10", false, {}}, {"99999999999999999999", false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto leida = leerComision(QString::fromUtf8(c.texto));
        // An ASSERT ends the whole test at the first mismatch, so later cases do not run after a
        // failure here.
        ASSERT_EQ(leida.has_value(), c.valido);
        if (leida) EXPECT_EQ(leida->porcentaje, c.porcentaje);
    }
}

// Amounts are whole hundredths: 123456 shows as $1234.56. The model carries the commission as a
// whole number too: 10% of 123456 is 12345.6, given as 12346 and shown as $123.46.
TEST(ComisionTile, SubtituloYComision) {
    struct Caso {
        // No value and 0 are different cases: 0 shows as "0%" with the sales beside it, while no
        // value replaces the whole subtitle, even with 3 sales and 5000 sold.
        std::optional<qint64> porcentaje;
        qint64 ventas, total, comision;
        QString subtitulo, final;
    };
    // The sales counts 1, 0 and 2 cover the singular "venta" and the plural "ventas", which zero
    // also takes.
    const Caso casos[] = {
        {10, 1, 123456, 12346, "10% · 1 venta · $1234.56 vendidos", "$123.46"},
        {5, 0, 0, 0, "5% · 0 ventas · $0.00 vendidos", "$0.00"},
        {0, 2, 99, 0, "0% · 2 ventas · $0.99 vendidos", "$0.00"},
        {std::nullopt, 3, 5000, 0, "Sin comisión configurada", "$0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.subtitulo.toStdString());
        ComisionEmpleadoModel m;
        m.name = QStringLiteral("Lucía Ferreyra");
        m.comisionPorcentaje = c.porcentaje;
        m.cantidadVentas = c.ventas;
        m.totalVendido = c.total;
        m.comisionCalculada = c.comision;
        // The labels are read straight after construction, with no events run, so the constructor
        // must fill them in.
        ComisionTile fila(m);
        EXPECT_EQ(fila.titulo()->text(), m.name);
        EXPECT_EQ(fila.subtitulo()->text(), c.subtitulo);
        EXPECT_EQ(fila.comision()->text(), c.final);
        EXPECT_EQ(fila.comision()->font().bold(), true);
    }
}

// Adds nothing to the fixture; it gives these tests their own suite name, which TEST_F takes from
// the class.
class EmpleadosPaginasTest : public EmpleadosFixture {};

// Two halves: six forms that must be stopped before sending, each on a fresh page, then one that
// is sent, with its body compared as a whole.
TEST_F(EmpleadosPaginasTest, ElFormularioValidaEnOrdenYEnviaLoEscrito) {
    backend.on("POST", "/empleados", FakeResponse::json(201, empleadoJson("e-9", "Juan", {"cajero"})));
    backend.on("GET", "/empleados", FakeResponse::json(200, Json::array()));
    abrir();
    struct Caso {
        const char *nombre, *email, *password, *comision;
        const char* snack;  // none: sent
    };
    const char* incompleto = "Completá nombre, email y una contraseña de al menos 6 caracteres";
    const char* rango = "La comisión tiene que ser un número entero entre 0 y 100.";
    // "12345" is one character short of the six that the message asks for. The row with a blank
    // name and the commission "abc" breaks two rules at once, so it is the one that shows which
    // check runs first.
    const Caso casos[] = {
        {"  ", "juan@x.com", "secreto", "", incompleto},
        {"Juan", " ", "secreto", "", incompleto},
        {"Juan", "juan@x.com", "12345", "", incompleto},
        {"  ", "juan@x.com", "secreto", "abc", incompleto},  // the completion check comes first
        {"Juan", "juan@x.com", "secreto", "101", rango},
        {"Juan", "juan@x.com", "secreto", "12.5", rango},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.snack);
        // Each case gets a new page and pops it at the end, so no text carries over from one case
        // to the next.
        auto* f = empujar(new EmpleadoFormScreen());
        f->nombre()->setText(QString::fromUtf8(c.nombre));
        f->email()->setText(QString::fromUtf8(c.email));
        f->password()->setText(QString::fromUtf8(c.password));
        f->comision()->setText(QString::fromUtf8(c.comision));
        f->botonGuardar()->click();
        procesarEventos();
        EXPECT_EQ(snack(), QString::fromUtf8(c.snack));
        shell->navegador()->pop();
        procesarEventos();
    }
    // Checked once for the whole loop: none of the six refused forms may have reached the backend.
    EXPECT_TRUE(backend.requestsTo("POST", "/empleados").isEmpty());

    // Six blanks are a password; name and e-mail are trimmed; an empty commission is none.
    auto* f = empujar(new EmpleadoFormScreen());
    EXPECT_TRUE(f->password()->isObscured());
    EXPECT_EQ(f->rolElegido(), QStringLiteral("cajero"));
    f->nombre()->setText(QStringLiteral("  Juan Pérez "));
    f->email()->setText(QStringLiteral(" juan@negocio.com.ar "));
    f->password()->setText(QStringLiteral("      "));
    // Index 1 must match "admin_comercio" in the body below, so reordering the roles in the combo
    // box breaks this test.
    f->rol()->setCurrentIndex(1);
    f->botonGuardar()->click();
    // No events have run since the click, so the button has to turn busy within the click itself,
    // before the answer can be handled.
    EXPECT_TRUE(f->botonGuardar()->isBusy());
    // `base` on top again means the form closed itself once the 201 was handled.
    EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; }));
    // Must stop the test on a wrong count, because last() below needs a request to return.
    ASSERT_EQ(backend.requestsTo("POST", "/empleados").size(), 1);
    // The whole body is compared, so an added or missing key fails as well. The empty commission
    // has to go out as an explicit null and not be left out.
    EXPECT_EQ(backend.requestsTo("POST", "/empleados").last().json(), (Json{{"name", "Juan Pérez"},
                                                                            {"email", "juan@negocio.com.ar"},
                                                                            {"password", "      "},
                                                                            {"role", "admin_comercio"},
                                                                            {"comision_porcentaje", nullptr}}));
}

TEST_F(EmpleadosPaginasTest, ElFormularioMuestraElMensajeDelBackendYSigueAbierto) {
    // The answer holds both a general message and a per-field error. The snack bar is expected to
    // show the general one after its prefix, and "Repetido" does not appear.
    backend.on(
        "POST", "/empleados",
        FakeResponse::json(422, Json{{"message", "El email ya está en uso."}, {"errors", {{"email", {"Repetido"}}}}}));
    abrir();
    auto* f = empujar(new EmpleadoFormScreen());
    f->nombre()->setText(QStringLiteral("Juan"));
    f->email()->setText(QStringLiteral("juan@x.com"));
    f->password()->setText(QStringLiteral("secreto"));
    f->comision()->setText(QStringLiteral("15"));
    f->botonGuardar()->click();
    // The click only starts the request, so the test waits for the snack bar before looking at the
    // rest.
    EXPECT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo guardar: El email ya está en uso."));
    // The text "15" has to leave as the number 15, not as a string.
    EXPECT_EQ(backend.lastRequest().json()["comision_porcentaje"], 15);
    // The form stays on top with its button free, so the user can correct the e-mail and send
    // again.
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_FALSE(f->botonGuardar()->isBusy());
}

// A save answered after the page was left still reloads the staff list beneath.
TEST_F(EmpleadosPaginasTest, UnAltaTerminadaConLaPaginaCerradaRecargaLaLista) {
    FakeResponse lento = FakeResponse::json(201, empleadoJson("e-9", "Juan", {"cajero"}));
    // The delay keeps the POST unanswered while the page is removed below. With an immediate
    // answer the save might end with the form still open, which is the ordinary case.
    lento.delay = std::chrono::milliseconds(200);
    backend.on("POST", "/empleados", lento);
    backend.on("GET", "/empleados", FakeResponse::json(200, Json::array()));
    abrir();
    (void)c->container().read(empleadosListProvider);
    // The first load must be counted before the save; only then does a second GET prove a reload.
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/empleados").size() == 1; }));
    auto* f = empujar(new EmpleadoFormScreen());
    f->nombre()->setText(QStringLiteral("Juan"));
    f->email()->setText(QStringLiteral("juan@x.com"));
    f->password()->setText(QStringLiteral("secreto"));
    f->botonGuardar()->click();
    // Removed right after the click with no events run between, so the answer finds the page gone.
    // `f` is not to be used from here on.
    shell->navegador()->remove(f);
    // The provider is read on each round so that a reload which waits for a reader gets started.
    // The second GET is the proof that the save was noticed without the page.
    EXPECT_TRUE(esperarHasta([&] {
        (void)c->container().read(empleadosListProvider);
        return backend.requestsTo("GET", "/empleados").size() == 2;
    }));
    // Leaving the page neither stops the save nor sends it twice.
    EXPECT_EQ(backend.requestsTo("POST", "/empleados").size(), 1);
}

// Builds the employee that the permissions page edits. The id "e-3" matters, as it becomes the end
// of the PUT path checked below; the order of `permisos` matters too, since the page keeps it.
EmpleadoModel conPermisos(QList<QString> permisos) {
    EmpleadoModel e;
    e.id = QStringLiteral("e-3");
    e.name = QStringLiteral("Lucía Ferreyra");
    e.roles = {QStringLiteral("cajero")};
    e.permissions = std::move(permisos);
    return e;
}

// Follows one list of keys through the page: loaded, changed by clicks, sent in the same order,
// and then sent empty.
TEST_F(EmpleadosPaginasTest, PermisosEnOrdenConLasClavesAjenas) {
    backend.onPrefix("PUT", "/empleados/", FakeResponse::json(200, empleadoJson("e-3", "Lucía Ferreyra", {"cajero"})));
    backend.on("GET", "/empleados", FakeResponse::json(200, Json::array()));
    abrir();
    // The key without a box of its own sits in the middle, so the check shows that it keeps its
    // place and is not just added at the end.
    auto* p = empujar(new EmpleadoPermisosScreen(conPermisos({"ingresar_ventas", "clave_nueva", "abrir_caja"})));
    int casillas = 0;
    for (const auto& g : EmpleadoPermisosScreen::grupos()) casillas += int(g.permisos.size());
    // Counts the boxes over all the groups. Adding or removing a permission in grupos() means
    // changing this number.
    EXPECT_EQ(casillas, 11);
    EXPECT_TRUE(p->casilla("ingresar_ventas")->isChecked());
    EXPECT_TRUE(p->casilla("abrir_caja")->isChecked());
    EXPECT_FALSE(p->casilla("ver_reportes")->isChecked());
    EXPECT_EQ(p->casilla("ver_historia_clinica")->text(),
              QStringLiteral("Ver y cargar la historia clínica: consultas, recetas, vacunas y estudios"));

    // Starting from ingresar_ventas, clave_nueva, abrir_caja: the first click appends
    // ver_reportes, the second takes ingresar_ventas out of the front, and the third appends it
    // after ver_reportes.
    p->casilla("ver_reportes")->click();
    p->casilla("ingresar_ventas")->click();
    p->casilla("ingresar_ventas")->click();  // checked again: at the end
    EXPECT_EQ(p->elegidos(), (QList<QString>{"clave_nueva", "abrir_caja", "ver_reportes", "ingresar_ventas"}));
    p->botonGuardar()->click();
    // Read before any event runs, so the new text and the disabled state come from the click and
    // not from the answer.
    EXPECT_EQ(p->botonGuardar()->text(), QStringLiteral("Guardando..."));
    EXPECT_FALSE(p->botonGuardar()->isEnabled());
    EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; }));
    // The PUT is still the last request seen, so no list GET had gone out by then.
    EXPECT_EQ(backend.lastRequest().path, QStringLiteral("/empleados/e-3"));
    // JSON arrays compare by position, so this checks the order of the keys as well as which ones
    // are sent.
    EXPECT_EQ(backend.requestsTo("PUT", "/empleados/e-3").last().json(),
              (Json{{"permisos", {"clave_nueva", "abrir_caja", "ver_reportes", "ingresar_ventas"}}}));

    // Everything unchecked sends an empty list.
    p = empujar(new EmpleadoPermisosScreen(conPermisos({"ingresar_ventas"})));
    p->casilla("ingresar_ventas")->click();
    p->botonGuardar()->click();
    EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; }));
    // The key stays in the body with an empty array. last() picks the second of the two PUTs this
    // test sends.
    EXPECT_EQ(backend.requestsTo("PUT", "/empleados/e-3").last().json(), (Json{{"permisos", Json::array()}}));
}

// Saving works without touching a box: an employee with no permissions still sends the request,
// which fails here.
TEST_F(EmpleadosPaginasTest, PermisosQueNoSeGuardan) {
    backend.onPrefix("PUT", "/empleados/", FakeResponse::json(500, Json{{"message", "caído"}}));
    abrir();
    auto* p = empujar(new EmpleadoPermisosScreen(conPermisos({})));
    p->botonGuardar()->click();
    EXPECT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    // The page uses a fixed text for this failure; the "caído" of the answer is not shown.
    EXPECT_EQ(snack(), QStringLiteral("No se pudieron guardar los permisos."));
    EXPECT_EQ(shell->navegador()->top(), p);
    // The failure has to undo both changes made on saving, the disabled state and the
    // "Guardando..." text, or the user could not try again.
    EXPECT_TRUE(p->botonGuardar()->isEnabled());
    EXPECT_EQ(p->botonGuardar()->text(), QStringLiteral("Guardar"));
}

// Steps from January 2025 back to December 2024 and on to February 2025, checking the month's name
// on screen and the dates asked of the backend.
TEST_F(EmpleadosPaginasTest, ElMesDelReporteCruzaElAnio) {
    // Filled by the handler below with the first and last day of each request, in order of
    // arrival.
    QList<std::pair<QString, QString>> periodos;
    backend.on("GET", "/empleados/comisiones", [&](const testing_support::FakeRequest& r) {
        // A missing parameter is stored as empty text, so it shows up as a mismatch in the
        // comparisons at the end. The entry is added before the answer is built, so a size of 1
        // marks the first request, the one that gets a row.
        periodos.push_back({r.queryValue("desde").value_or(""), r.queryValue("hasta").value_or("")});
        Json fila{{"user_id", "e-3"},     {"name", "Lucía Ferreyra"}, {"comision_porcentaje", 10},
                  {"cantidad_ventas", 2}, {"total_vendido", 123456},  {"comision_calculada", 12346}};
        return FakeResponse::json(200, Json{{"desde", r.queryValue("desde").value_or("").toStdString()},
                                            {"hasta", r.queryValue("hasta").value_or("").toStdString()},
                                            {"empleados", periodos.size() == 1 ? Json::array({fila}) : Json::array()}});
    });
    abrir();
    auto* p = empujar(new ComisionesScreen());
    esperarCarga(comisionesReporteProvider);
    EXPECT_EQ(p->selector()->texto(), QStringLiteral("enero 2025"));
    // Must stop the test when there is no row, since the next line reads the first one.
    ASSERT_EQ(p->filas().size(), 1);
    EXPECT_EQ(p->filas()[0]->comision()->text(), QStringLiteral("$123.46"));

    p->selector()->botonAnterior()->click();
    esperarCarga(comisionesReporteProvider);
    EXPECT_EQ(p->selector()->texto(), QStringLiteral("diciembre 2024"));
    // A month without employees is a successful answer: the pane stays on its data page, and the
    // empty notice appears inside it.
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);
    auto* vacio = p->findChild<EstadoVacio*>(QStringLiteral("vacio"));
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->isVisible());
    EXPECT_EQ(vacio->titulo()->text(), QStringLiteral("No hay empleados cargados"));

    // Two clicks with no wait between them go from December through January to February.
    p->selector()->botonSiguiente()->click();
    p->selector()->botonSiguiente()->click();
    esperarCarga(comisionesReporteProvider);
    EXPECT_EQ(p->selector()->texto(), QStringLiteral("febrero 2025"));
    // At least three and not exactly four: January, passed over by the quick clicks, may or may
    // not have been asked for again. That is why February is read with last() and not by index.
    ASSERT_GE(periodos.size(), 3);
    EXPECT_EQ(periodos[0], (std::pair<QString, QString>{"2025-01-01", "2025-01-31"}));
    EXPECT_EQ(periodos[1], (std::pair<QString, QString>{"2024-12-01", "2024-12-31"}));
    // The range ends on the real last day of the month, 28 in February 2025 against 31 in the two
    // others.
    EXPECT_EQ(periodos.last(), (std::pair<QString, QString>{"2025-02-01", "2025-02-28"}));

    // The month outlives the page.
    shell->navegador()->pop();
    procesarEventos();
    p = empujar(new ComisionesScreen());
    // Read without waiting for a load: the new page takes the month from state kept outside the
    // widget.
    EXPECT_EQ(p->selector()->texto(), QStringLiteral("febrero 2025"));
}

TEST_F(EmpleadosPaginasTest, OtroMesMuestraLaRuedaYNoLasFilasDelAnterior) {
    backend.on("GET", "/empleados/comisiones", [](const testing_support::FakeRequest& r) {
        // Any month but January gets no answer, so the loading state lasts and can be observed
        // without racing a reply.
        if (r.queryValue("desde") != QStringLiteral("2025-01-01")) return FakeResponse::hang();
        Json fila{{"user_id", "e-3"},     {"name", "Lucía Ferreyra"}, {"comision_porcentaje", 10},
                  {"cantidad_ventas", 2}, {"total_vendido", 123456},  {"comision_calculada", 12346}};
        return FakeResponse::json(200, Json{{"desde", "2025-01-01"}, {"hasta", "2025-01-31"}, {"empleados", {fila}}});
    });
    abrir();
    auto* p = empujar(new ComisionesScreen());
    esperarCarga(comisionesReporteProvider);
    ASSERT_EQ(p->filas().size(), 1);
    // The rows must be on screen first; otherwise the loading page below could be that of the
    // first load.
    ASSERT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);

    p->selector()->botonAnterior()->click();
    EXPECT_TRUE(esperarHasta([&] { return p->panel()->pagina() == AsyncPane::Pagina::cargando; }));
    // The month's name changes without waiting for the report, which never arrives here.
    EXPECT_EQ(p->selector()->texto(), QStringLiteral("diciembre 2024"));
}

}  // namespace
