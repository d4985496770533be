// The vaccines due page over the fake backend: the two lists and their counts, the row texts and due states,
// the reminder links it opens and those it refuses, what a row opens, the failed and empty lists, the pull,
// leaving while a list loads, and the signed-out rule.
#include "screens/veterinaria/vacunas_screen.h"

#include "veterinaria_fixture.h"

#include "core/widgets/area_refrescable.h"
#include "providers/veterinaria_providers.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disco.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/login/login_screen.h"
#include "screens/veterinaria/mascota_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <chrono>

namespace {

using namespace veterinaria_test;
using namespace std::chrono_literals;
using C = AppTheme::Color;

const QString kRutaDeVacunas = QStringLiteral("/veterinaria/vacunas");

// Builds one dose with the keys of `extra` set over the base ones. A null in `extra` stays as a
// null key, while a key left out is absent: below, Michi has a null "whatsapp_url" and Toby has
// none at all.
Json dosisJson(const char* mascotaId, const char* mascota, const char* tipo, const char* producto, const char* fecha,
               Json extra = Json::object()) {
    Json d{{"mascota_id", mascotaId},
           {"mascota", mascota},
           {"tipo", tipo},
           {"producto", producto},
           {"proxima_dosis", fecha}};
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    return d;
}

// The counts are passed apart from the rows and need not match them: porVencerJson has a dose from
// yesterday and still says 0 overdue. A label showing 0 there was read from "resumen", not
// counted.
Json listaJson(Json dosis, int porVencer, int vencidas) {
    return Json{{"resumen", Json{{"por_vencer", porVencer}, {"vencidas", vencidas}}}, {"data", std::move(dosis)}};
}

// The clock of the fixture reads 10/03/2025: one dose today (its day sent as a UTC midnight, which in Argentina
// is the evening before), one tomorrow, one left from yesterday.
Json porVencerJson() {
    return listaJson(
        Json::array({dosisJson("m-1", "Luna", "vacuna", "Séxtuple", "2025-03-10T00:00:00.000000Z",
                               {{"dueno", "Marta Gómez"}, {"whatsapp_url", "https://wa.me/5491112345678?text=Hola"}}),
                     dosisJson("m-2", "Michi", "desparasitacion_interna", "Drontal", "2025-03-11",
                               {{"dueno", nullptr}, {"whatsapp_url", nullptr}}),
                     dosisJson("m-3", "Toby", "vacuna", "Antirrábica", "2025-03-09", {{"dueno", "Jorge Paz"}})}),
        3, 0);
}

class VacunasScreenTest : public VeterinariaFixture {
protected:
    // Serves the given answer for the coming doses and an empty list for "vencidas", then opens
    // the page and waits until it stops loading, on data or on error. The route goes in first,
    // because the page asks for its list once pushed. A test that has to see the first load in
    // progress pushes the page itself.
    VacunasScreen* abrirVacunas(FakeResponse porVencer = FakeResponse::json(200, porVencerJson())) {
        // The answer is captured by value, since the backend can call this handler after
        // abrirVacunas has returned, as on a pull.
        backend.on("GET", kRutaDeVacunas, [porVencer](const testing_support::FakeRequest& r) {
            if (r.queryValue(QStringLiteral("estado")) == QStringLiteral("vencidas"))
                return FakeResponse::json(200, listaJson(Json::array(), 3, 0));
            return porVencer;
        });
        abrir();
        auto* s = empujar(new VacunasScreen);
        esperarHasta([&] { return s->panel()->pagina() != AsyncPane::Pagina::cargando; });
        procesarEventos();
        return s;
    }
    QStringList estadosPedidos() const {
        QStringList r;
        for (const auto& p : backend.requestsTo("GET", kRutaDeVacunas))
            r << p.queryValue(QStringLiteral("estado")).value_or("");
        return r;
    }
    static QString rotulo(VacunasScreen* s, const QString& estado) { return s->segmento(estado)->text(); }
};

TEST_F(VacunasScreenTest, ListaPorAplicarConSusCuentas) {
    // The delay holds the answer back while the bare labels and the loading page are checked; with
    // an immediate answer those checks would depend on timing.
    backend.on("GET", kRutaDeVacunas, FakeResponse::json(200, porVencerJson()).withDelay(50ms));
    abrir();
    auto* s = empujar(new VacunasScreen);
    EXPECT_EQ(s->marco()->titulo(), QStringLiteral("Vacunas"));
    EXPECT_EQ(s->marco()->seccion(), AppSection::vacunas);
    EXPECT_EQ(s->estado(), QStringLiteral("por_vencer"));
    EXPECT_TRUE(s->segmento("por_vencer")->isChecked());
    EXPECT_FALSE(s->segmento("vencidas")->isChecked());
    EXPECT_EQ(rotulo(s, "por_vencer"), QStringLiteral("Por aplicar"));  // no answer yet
    EXPECT_EQ(rotulo(s, "vencidas"), QStringLiteral("Atrasadas"));
    EXPECT_EQ(s->panel()->pagina(), AsyncPane::Pagina::cargando);
    ASSERT_TRUE(esperarHasta([&] { return s->panel()->pagina() == AsyncPane::Pagina::datos; }));
    EXPECT_EQ(rotulo(s, "por_vencer"), QStringLiteral("Por aplicar (3)"));
    EXPECT_EQ(rotulo(s, "vencidas"), QStringLiteral("Atrasadas (0)"));
    // One request fills both labels: the summary that comes with the coming doses also has the
    // overdue count, so the second list is not asked for here.
    EXPECT_EQ(estadosPedidos(), QStringList{"por_vencer"});
    EXPECT_EQ(backend.requestsTo("GET", kRutaDeVacunas)[0].query.size(), 1);

    // Rows in the backend's order; due today is not overdue, yesterday is, whatever the list.
    const QList<FilaDeLista*>& filas = s->filas();
    ASSERT_EQ(filas.size(), 3);
    // The expected day is the one written in the record, without a shift to local time: Luna's
    // dose at 2025-03-10T00:00Z is 21:00 of the 9th in Argentina, yet must read 10/03/2025 with
    // "Toca". Toby's, of the 9th, turns to "Tocaba", and Michi's line ends at the date because its
    // owner is null.
    const struct {
        QString titulo;
        QString linea;
        QString icono;
        bool vencida;
    } esperadas[] = {
        {"Luna · Séxtuple", "Toca el 10/03/2025 · Marta Gómez", "vaccines", false},
        {"Michi · Drontal", "Toca el 11/03/2025", "pest_control", false},
        {"Toby · Antirrábica", "Tocaba el 09/03/2025 · Jorge Paz", "vaccines", true},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(filas[i]->titulo(), esperadas[i].titulo) << i;
        EXPECT_EQ(filas[i]->lineas(), QStringList{esperadas[i].linea}) << i;
        auto* disco = hijo<Disco>(filas[i], "disco");
        ASSERT_NE(disco, nullptr);
        EXPECT_EQ(disco->icono(), esperadas[i].icono) << i;
        EXPECT_EQ(disco->relleno(), AppTheme::color(disco, esperadas[i].vencida ? C::error : C::advertencia)) << i;
    }
}

TEST_F(VacunasScreenTest, CambiarALasAtrasadas) {
    VacunasScreen* s = abrirVacunas();
    // Replaces the undelayed answer set by abrirVacunas, so that the change of list can be seen
    // loading. The summary still says 3 and 0, which the labels show again once it answers.
    backend.on("GET", kRutaDeVacunas, FakeResponse::json(200, listaJson(Json::array(), 3, 0)).withDelay(50ms));
    tocar(s->segmento("vencidas"));
    EXPECT_EQ(s->estado(), QStringLiteral("vencidas"));
    EXPECT_TRUE(s->segmento("vencidas")->isChecked());
    EXPECT_FALSE(s->segmento("por_vencer")->isChecked());
    EXPECT_EQ(rotulo(s, "por_vencer"), QStringLiteral("Por aplicar"));  // bare until this list answers
    EXPECT_EQ(rotulo(s, "vencidas"), QStringLiteral("Atrasadas"));
    EXPECT_EQ(s->panel()->pagina(), AsyncPane::Pagina::cargando);
    ASSERT_TRUE(esperarHasta([&] { return s->panel()->pagina() == AsyncPane::Pagina::datos; }));
    EXPECT_EQ(estadosPedidos(), (QStringList{"por_vencer", "vencidas"}));
    EXPECT_EQ(rotulo(s, "vencidas"), QStringLiteral("Atrasadas (0)"));
    EXPECT_TRUE(s->filas().isEmpty());
    EXPECT_TRUE(s->lista()->vacio()->isVisible());
    EXPECT_EQ(s->lista()->vacio()->titulo()->text(), QStringLiteral("No hay dosis atrasadas."));

    // Pressing the held segment keeps it.
    tocar(s->segmento("vencidas"));
    EXPECT_TRUE(s->segmento("vencidas")->isChecked());
    EXPECT_EQ(estadosPedidos().size(), 2);

    // Back: the first list is shown again.
    backend.on("GET", kRutaDeVacunas, FakeResponse::json(200, porVencerJson()));
    tocar(s->segmento("por_vencer"));
    // The pane was already on its data page for the empty list, so the page alone cannot tell that
    // the list changed; the three rows can.
    ASSERT_TRUE(esperarHasta([&] { return s->filas().size() == 3; }));
}

TEST_F(VacunasScreenTest, VaciaYFallida) {
    VacunasScreen* s = abrirVacunas(FakeResponse::json(200, listaJson(Json::array(), 0, 2)));
    EXPECT_EQ(s->lista()->vacio()->titulo()->text(), QStringLiteral("No hay dosis para los próximos 15 días."));
    EXPECT_EQ(rotulo(s, "vencidas"), QStringLiteral("Atrasadas (2)"));

    // A failed load shows the page's own text in place of the backend's "Se cayó", and both labels
    // are bare because no summary came.
    s = abrirVacunas(FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    ASSERT_EQ(s->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(s->panel()->textoDeError(), QStringLiteral("No pudimos cargar las vacunas."));
    EXPECT_EQ(rotulo(s, "por_vencer"), QStringLiteral("Por aplicar"));
    EXPECT_EQ(rotulo(s, "vencidas"), QStringLiteral("Atrasadas"));

    // Pulling down retries: the failed list sits in the pulled area.
    ASSERT_TRUE(s->area()->isVisible());
    ASSERT_TRUE(s->area()->isAncestorOf(s->panel()));
    backend.on("GET", kRutaDeVacunas, FakeResponse::json(200, porVencerJson()));
    s->area()->refrescar();
    ASSERT_TRUE(esperarHasta([&] { return s->panel()->pagina() == AsyncPane::Pagina::datos; }));
    EXPECT_EQ(s->filas().size(), 3);
    EXPECT_EQ(rotulo(s, "por_vencer"), QStringLiteral("Por aplicar (3)"));
}

// Only an https address (with a host) or a "whatsapp:" one is opened, exactly as it came; anything else is the
// crossed-out phone, which says why: a link refused, or none sent.
TEST_F(VacunasScreenTest, EnlacesDeRecordatorio) {
    // An empty `abierto` means that the row must offer no button. The refused links cover other
    // schemes, a local path and a relative address; the last two cases stand for no link at all.
    const struct {
        const char* caso;
        Json enlace;
        QString abierto;
    } casos[] = {
        {"https", "https://wa.me/5491112345678?text=Hola%20Marta", "https://wa.me/5491112345678?text=Hola%20Marta"},
        {"whatsapp:", "whatsapp://send?phone=5491112345678&text=Hola", "whatsapp://send?phone=5491112345678&text=Hola"},
        {"file:", "file:///etc/passwd", {}},
        {"ruta local", "/home/clinica/recordatorio.sh", {}},
        {"relativa", "wa/5491112345678", {}},
        {"http", "http://wa.me/5491112345678", {}},
        {"javascript", "javascript:alert(1)", {}},
        {"vacía", "", {}},
        {"nula", nullptr, {}},
    };
    const QString kNoEsSeguro = QStringLiteral("El enlace del recordatorio no es seguro");
    const QString kSinTelefono = QStringLiteral("El dueño no tiene teléfono");
    for (const auto& c : casos) {
        // A new launcher per case keeps `launched` to the addresses of that case. It has to be set
        // before abrirVacunas, because abrir hands the current pointer to the provider.
        navegador = std::make_shared<FakeUrlLauncher>();
        const Json lista = listaJson(
            Json::array({dosisJson("m-1", "Luna", "vacuna", "Séxtuple", "2025-03-12", {{"whatsapp_url", c.enlace}})}),
            1, 0);
        VacunasScreen* s = abrirVacunas(FakeResponse::json(200, lista));
        ASSERT_EQ(s->filas().size(), 1) << c.caso;
        FilaDeLista* fila = s->filas()[0];
        auto* avisar = hijo<QToolButton>(fila, "avisar");
        auto* sinTelefono = hijo<QLabel>(fila, "sinTelefono");
        if (c.abierto.isEmpty()) {
            EXPECT_EQ(avisar, nullptr) << c.caso;
            ASSERT_NE(sinTelefono, nullptr) << c.caso;
            const bool sinEnlace = c.enlace.is_null() || c.enlace == "";
            EXPECT_EQ(sinTelefono->toolTip(), sinEnlace ? kSinTelefono : kNoEsSeguro) << c.caso;
            continue;
        }
        ASSERT_NE(avisar, nullptr) << c.caso;
        EXPECT_EQ(sinTelefono, nullptr) << c.caso;
        EXPECT_EQ(avisar->toolTip(), QStringLiteral("Avisar por WhatsApp"));
        tocar(avisar);
        ASSERT_TRUE(esperarHasta([&] { return !navegador->launched.isEmpty(); })) << c.caso;
        // Compared in encoded form, so that a rewritten address would fail: the "%20" of the https
        // case must still be "%20", where the default text form of QUrl would show a space.
        EXPECT_EQ(navegador->launched[0].toEncoded(), c.abierto.toUtf8()) << c.caso;
        EXPECT_EQ(shell->navegador()->top(), s) << c.caso;  // the button does not open the pet
        EXPECT_EQ(snack(), QString()) << c.caso;
    }
}

TEST_F(VacunasScreenTest, UnaFilaAbreLaFichaDeLaMascota) {
    VacunasScreen* s = abrirVacunas();
    backend.on("GET", "/veterinaria/mascotas/m-3",
               FakeResponse::json(200, mascotaJson({{"id", "m-3"}, {"nombre", "Toby"}})));
    tocar(s->filas()[2]);
    auto* ficha = qobject_cast<MascotaScreen*>(shell->navegador()->top());
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->mascotaId(), QStringLiteral("m-3"));
    // The count is taken with the pet's page on top, so the comparison after the pop covers only
    // the return. The longer event run gives a reload, if there were one, time to reach the
    // backend.
    const qsizetype lecturas = backend.requestsTo("GET", kRutaDeVacunas).size();
    shell->navegador()->pop();
    procesarEventos(20);
    EXPECT_EQ(shell->navegador()->top(), s);
    EXPECT_EQ(backend.requestsTo("GET", kRutaDeVacunas).size(), lecturas);  // nothing reloaded
}

// The home summary holds the coming doses while it stays open under the page: the page reads them afresh.
TEST_F(VacunasScreenTest, AlAbrirseLeeLasDosisDeNuevo) {
    // The first read gives an empty list and a later one gives three doses, so three rows on the
    // page can only come from a new request.
    backend.on("GET", kRutaDeVacunas, FakeResponse::json(200, listaJson(Json::array(), 0, 0)));
    abrir();
    auto* resumen = new QWidget(base);
    WidgetRef ref(resumen);
    // The empty callback is enough: the watch itself keeps the provider in use when the page
    // opens. `resumen` is a child of `base`, which owns it.
    ref.watch(dosisPendientesProvider(DosisPendientesModel::kPorVencer),
              [](const AsyncValue<DosisPendientesModel>&) {});
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kRutaDeVacunas).size() == 1; }));
    procesarEventos();
    backend.on("GET", kRutaDeVacunas, FakeResponse::json(200, porVencerJson()));
    auto* s = empujar(new VacunasScreen);
    ASSERT_TRUE(esperarHasta([&] { return s->filas().size() == 3; }));
    EXPECT_EQ(rotulo(s, "por_vencer"), QStringLiteral("Por aplicar (3)"));
}

TEST_F(VacunasScreenTest, ElTironRecargaLaLista) {
    VacunasScreen* s = abrirVacunas();
    s->area()->refrescar();
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kRutaDeVacunas).size() == 2; }));
    ASSERT_TRUE(esperarHasta([&] { return !s->area()->refrescando(); }));
    EXPECT_EQ(estadosPedidos(), (QStringList{"por_vencer", "por_vencer"}));
}

// Leaving while a list (or the pet's record) loads: the answer lands on nothing and nothing shows.
TEST_F(VacunasScreenTest, SalirConUnaCargaEnCurso) {
    // Both answers take 80 ms, and each page is left once its request has arrived, so its load is
    // under way at that moment. The procesarEventos(200) near the end is there to outlast both
    // delays, so that the late answers come when the pages have been left.
    backend.on("GET", kRutaDeVacunas, FakeResponse::json(200, porVencerJson()).withDelay(80ms));
    backend.on("GET", "/veterinaria/mascotas/m-1", FakeResponse::json(200, mascotaJson()).withDelay(80ms));
    abrir();
    auto* s = empujar(new VacunasScreen);
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("GET", kRutaDeVacunas).isEmpty(); }));
    tocar(s->marco()->botonVolver());
    auto* ficha = empujar(new MascotaScreen(QStringLiteral("m-1")));
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("GET", "/veterinaria/mascotas/m-1").isEmpty(); }));
    shell->navegador()->remove(ficha);
    procesarEventos(200);
    EXPECT_EQ(shell->navegador()->top(), base);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(dialogos()->abiertos(), 0);
}

TEST_F(VacunasScreenTest, AlCerrarseLaSesionVuelveAlIngreso) {
    abrirVacunas();
    // Done in two steps, since the page must stay while the session is only loading and give way
    // to the login once it is known to hold no user. Taking the loading state for signed out would
    // throw the user off the page.
    c->container().read(authControllerProvider.notifier()).setState(Sesion::loading());
    procesarEventos();
    EXPECT_NE(qobject_cast<VacunasScreen*>(shell->navegador()->top()), nullptr);
    c->container().read(authControllerProvider.notifier()).setState(Sesion::data(std::nullopt));
    ASSERT_TRUE(esperarHasta([&] { return qobject_cast<LoginScreen*>(shell->navegador()->top()) != nullptr; }));
}

// The overdue rule by the instant: a dose dated at a time of today is not overdue, one at the last minute of
// yesterday is.
TEST_F(VacunasScreenTest, VencidaPorLaFecha) {
    const QDateTime ahora(QDate(2025, 3, 10), QTime(9, 0));
    // The day decides, not the hours elapsed. Against 09:00 of the 10th, midnight of the same day
    // is 9 hours past and not overdue, while 23:59 of the 9th is 9 hours and 1 minute past and is.
    // A dose without a valid date is not overdue.
    const struct {
        QDateTime fecha;
        bool vencida;
    } casos[] = {
        {QDateTime(QDate(2025, 3, 10), QTime(0, 0)), false},
        {QDateTime(QDate(2025, 3, 10), QTime(23, 0)), false},
        {QDateTime(QDate(2025, 3, 9), QTime(23, 59)), true},
        {QDateTime(QDate(2024, 12, 31), QTime(0, 0)), true},
        {QDateTime(), false},
    };
    for (const auto& c : casos) {
        DosisPendienteModel d;
        d.proximaDosis = c.fecha;
        EXPECT_EQ(VacunasScreen::vencida(d, ahora), c.vencida) << c.fecha.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
