// The update gate in the window: what each answer shows, when a check is sent, and the banner's and the
// mandatory screen's buttons.
#include "gates_fixture.h"

#include "core/widgets/primary_button.h"

#include <QLabel>

namespace gates_test {
namespace {

// Names the three things a check can change. The two covers are looked up by object name, and one
// that was never built reads the same as a hidden one.
class Actualizacion : public GatesTest {
protected:
    AvisoDeActualizacion* aviso() const { return gate->aviso(); }
    bool conAviso() const { return visible("cubiertaAviso"); }
    bool bloqueada() const { return visible("cubiertaObligatoria"); }
};

// The fixture builds the gate as build 3, so each case compares 3 with the minimum and the latest
// build in the answer.
TEST_F(Actualizacion, cadaRespuestaMuestraSuEstado) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        EstadoActualizacion estado;
    };
    // Build 4 would be on offer, but its download address is not https, so the gate must act as if
    // there were nothing new.
    Json http = version(4);
    http["url_descarga"] = "http://morvantel.com.ar/descargas";
    // version() takes the latest build first and the minimum second. In version(3, 4) the minimum
    // 4 is above 3, so the update is mandatory although the latest build is the installed one; in
    // version(5, 3) the minimum is met, so build 5 is just offered.
    const Caso casos[] = {
        {"minima y ultima iguales a la build", FakeResponse::json(200, version(3, 3)), EstadoActualizacion::alDia},
        {"minima mayor, ultima igual", FakeResponse::json(200, version(3, 4)), EstadoActualizacion::obligatoria},
        {"sin minima, ultima mayor", FakeResponse::json(200, version(4)), EstadoActualizacion::disponible},
        {"minima igual, ultima mayor", FakeResponse::json(200, version(5, 3)), EstadoActualizacion::disponible},
        {"descarga sin https", FakeResponse::json(200, http), EstadoActualizacion::alDia},
        {"sin respuesta", FakeResponse::drop(), EstadoActualizacion::alDia},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The answer has to be set before abrir(), which sends the first check.
        responder(caso.respuesta);
        abrir();
        EXPECT_GE(chequeos(), 1);  // the client sends a GET again once when the connection drops
        EXPECT_EQ(gate->estado(), caso.estado);
        EXPECT_EQ(conAviso(), caso.estado == EstadoActualizacion::disponible);
        EXPECT_EQ(bloqueada(), caso.estado == EstadoActualizacion::obligatoria);
        // Nothing beneath the mandatory screen takes input.
        EXPECT_EQ(contrato->isEnabled(), caso.estado != EstadoActualizacion::obligatoria);
    }
}

TEST_F(Actualizacion, elAvisoDejaLaPaginaArribaYMuestraLaVersionYLasNotas) {
    // Notes well past two lines at the strip's width: the platforms' text measures differ by a few pixels a line.
    responder(FakeResponse::json(
        200, version(4, std::nullopt,
                     "Factura electrónica más rápida, nuevos reportes mensuales, arreglos en el cierre de caja y en la "
                     "impresión de tickets, mejoras de la búsqueda de artículos por código de barras y mucho más "
                     "para que el mostrador ande mejor todos los días, con la agenda de vacunas al día, recordatorios "
                     "para los dueños de las mascotas y un resumen del día más claro en la pantalla de inicio, y "
                     "una lista de precios que se actualiza sola cada mañana")));
    abrir();
    ASSERT_TRUE(conAviso());
    EXPECT_EQ(aviso()->titulo()->text(), QStringLiteral("Hay una versión nueva: 1.4.0"));
    const QStringList lineas = aviso()->notas()->lineas(aviso()->notas()->width());
    // However long the notes are, the strip gives them two lines, and the second one ends in an
    // ellipsis (0x2026) when text is left over.
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas.last().endsWith(QChar(0x2026))) << lineas.last().toStdString();

    // The pages take the height the strip leaves, and the pointer still reaches them.
    EXPECT_EQ(contrato->height() + aviso()->height(), shell->height());
    EXPECT_EQ(bajoElPuntero(boton), boton);
    // A real click has to reach the page's button, which adds one to `cobros`.
    tocar(boton);
    EXPECT_EQ(cobros, 1);
}

// Each round opens a new gate, whose hour counts from its own first check. The hour passes in two
// steps, 59 minutes and 1 more, far from the 6-hour timer.
TEST_F(Actualizacion, alVolverConsultaSoloSiPasoUnaHoraSalvoSiEsObligatoria) {
    for (const bool obligatoria : {false, true}) {
        SCOPED_TRACE(obligatoria ? "obligatoria" : "disponible");
        responder(FakeResponse::json(200, obligatoria ? version(4, 4) : version(4)));
        abrir();
        ASSERT_EQ(chequeos(), 1);

        timers.avanzar(59min);
        ciclo->resume();
        esperarChequeo();
        // At 59 minutes an optional update sends nothing and stays at 1, while a mandatory one
        // asks on each resume and reaches 2.
        EXPECT_EQ(chequeos(), obligatoria ? 2 : 1);

        timers.avanzar(1min);
        ciclo->resume();
        esperarChequeo();
        // Exactly 60 minutes is enough: the optional case goes from 1 to 2, the mandatory one from
        // 2 to 3.
        EXPECT_EQ(chequeos(), obligatoria ? 3 : 2);
    }
}

TEST_F(Actualizacion, sinRespuestaAlEmpezarNoMuestraNadaHastaUnaConsultaBuena) {
    responder(FakeResponse::drop());
    abrir();
    EXPECT_FALSE(conAviso());
    EXPECT_FALSE(bloqueada());

    // Failed checks count: a resume within the hour sends nothing; the 6-hour timer does.
    const int antes = chequeos();
    responder(FakeResponse::json(200, version(4)));
    ciclo->resume();
    esperarChequeo();
    EXPECT_EQ(chequeos(), antes);
    timers.avanzar(6h);
    esperarChequeo();
    EXPECT_EQ(chequeos(), antes + 1);
    EXPECT_TRUE(conAviso());
}

TEST_F(Actualizacion, unaConsultaPedidaMientrasOtraCorreSeDescarta) {
    responder(FakeResponse::json(200, version(3, 4)));
    abrir();
    ASSERT_TRUE(bloqueada());

    responder(FakeResponse::hang());
    tocar(hijo("volverAVerificar"));
    // The first request is the check at opening, the second the one just asked for by hand, which
    // now hangs.
    ASSERT_TRUE(backend.waitForRequests(2));
    EXPECT_TRUE(gate->consultando());
    // Both automatic triggers, the timer and a resume, go off while the check hangs. Neither may
    // send another nor queue one for later.
    timers.avanzar(6h);
    ciclo->resume();
    procesarEventos(20);
    EXPECT_EQ(chequeos(), 2);

    // The hung check fails (the client's second try gets an error): still mandatory, and checks run again.
    responder(FakeResponse::json(503, Json::object()));
    backend.closeAllConnections();
    esperarChequeo();
    EXPECT_TRUE(bloqueada());
    const int antes = chequeos();
    timers.avanzar(6h);
    esperarChequeo();
    EXPECT_EQ(chequeos(), antes + 1);
}

TEST_F(Actualizacion, laObligatoriaSigueConConsultasFallidasYSeVaConUnaBuena) {
    responder(FakeResponse::json(200, version(5, 4)));
    abrir();
    ASSERT_TRUE(bloqueada());
    // Three ways to fail: no answer, an error status, and a 200 whose body lacks the build numbers
    // and the address. None of them may lift the block.
    for (FakeResponse fallo : {FakeResponse::drop(), FakeResponse::json(500, Json{{"message", "error"}}),
                               FakeResponse::json(200, Json{{"version", "1.5"}})}) {
        const int antes = chequeos();
        responder(fallo);
        ciclo->resume();
        esperarChequeo();
        // More than before, not exactly one more, since a dropped GET is sent again.
        EXPECT_GT(chequeos(), antes);
        EXPECT_TRUE(bloqueada());
        EXPECT_FALSE(contrato->isEnabled());
    }

    // The minimum is now 3, which the installed build meets, so the screen goes and the pages take
    // input again.
    responder(FakeResponse::json(200, version(3, 3)));
    tocar(hijo("volverAVerificar"));
    esperarChequeo();
    EXPECT_FALSE(bloqueada());
    EXPECT_TRUE(contrato->isEnabled());
}

TEST_F(Actualizacion, masTardeEscondeEsaBuildHastaQueLlegaOtra) {
    responder(FakeResponse::json(200, version(4)));
    abrir();
    ASSERT_TRUE(conAviso());
    tocar(aviso()->botonMasTarde());
    EXPECT_FALSE(conAviso());
    EXPECT_EQ(contrato->height(), shell->height());

    // Sets the next answer and moves time on by 6 hours, so the timer sends the check and no
    // resume is needed.
    auto otraConsulta = [this](const Json& respuesta) {
        responder(FakeResponse::json(200, respuesta));
        timers.avanzar(6h);
        esperarChequeo();
    };
    // Build 4 is the one put off, so the same answer keeps the strip hidden.
    otraConsulta(version(4));
    EXPECT_FALSE(conAviso());
    otraConsulta(version(5, std::nullopt, nullptr, "1.5.0"));
    EXPECT_TRUE(conAviso());
    EXPECT_EQ(aviso()->titulo()->text(), QStringLiteral("Hay una versión nueva: 1.5.0"));

    tocar(aviso()->botonMasTarde());
    // Build 5 has just been put off as well, but the minimum 4 is above the installed 3: putting
    // an update off does not hold back the mandatory screen.
    otraConsulta(version(5, 4));
    EXPECT_TRUE(bloqueada());
    EXPECT_FALSE(conAviso());
}

TEST_F(Actualizacion, descargarAbreLaDireccionDeLaRespuestaOAvisaSiNoPuede) {
    responder(FakeResponse::json(200, version(4, 4, "Arreglos de seguridad.")));
    abrir();
    ASSERT_TRUE(bloqueada());
    EXPECT_EQ(hijo<QLabel>("textoObligatoria")->text(),
              QStringLiteral("Para seguir usándola instalá la versión 1.4.0. Tus datos siguen guardados."));
    EXPECT_EQ(hijo<QLabel>("notasObligatoria")->text(), QStringLiteral("Arreglos de seguridad."));
    // The snack bar lies above the mandatory screen; the pages beneath are out of reach.
    EXPECT_NE(bajoElPuntero(boton), boton);

    tocar(hijo<PrimaryButton>("descargar"));
    // `descargas` is apart from the launcher that the session uses, so this counts downloads and
    // nothing else.
    ASSERT_EQ(descargas->launched.size(), 1);
    EXPECT_EQ(descargas->launched.first(),
              QUrl(QStringLiteral("https://morvantel.com.ar/descargas/morvantel-1.4.0.exe")));
    EXPECT_EQ(snack(), QString());

    // From here the fake launcher reports that it could not open the address.
    descargas->result = false;
    tocar(hijo<PrimaryButton>("descargar"));
    ASSERT_TRUE(esperarHasta([this] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo abrir el enlace de descarga."));
    QWidget* barra = shell->snacks();
    // The pointer at the bar's centre must land on the bar or on something inside it; a cover
    // lying above it would be returned instead.
    EXPECT_TRUE(shell->snacks()->isAncestorOf(bajoElPuntero(barra)) || bajoElPuntero(barra) == barra);
}

}  // namespace
}  // namespace gates_test
