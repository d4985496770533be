// The patients list over the fake backend: the rows and their pet chips, the search that waits for the typing to
// pause and whose text the box shows again when the page is opened again, the empty and failed texts, the pages a
// row and a chip open (and the reload when they close), the button for those who may change customers.
#include "screens/veterinaria/pacientes_screen.h"

#include "pacientes_fixture.h"

#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/veterinaria/dueno_form_screen.h"
#include "screens/veterinaria/dueno_screen.h"

#include <QPushButton>

namespace {

using namespace pacientes_test;

const QString kRutaDeLaLista = QStringLiteral("/veterinaria/duenos");

class PacientesTest : public PacientesFixture {
protected:
    void SetUp() override {
        PacientesFixture::SetUp();
        backend.on("GET", kRutaDeLaLista, [this](const FakeRequest&) {
            return respuesta ? *respuesta : FakeResponse::json(200, paginaDe(lista));
        });
        backend.on("GET", QStringLiteral("/veterinaria/duenos/d-1"), FakeResponse::json(200, duenoJson()));
    }
    PacientesScreen* abrirLista(std::optional<UserModel> u = duena()) {
        if (!c) abrirCon(std::move(u));
        auto* p = empujar(new PacientesScreen);
        esperarCarga(p);
        return p;
    }
    void esperarCarga(PacientesScreen* p) {
        EXPECT_TRUE(esperarHasta([&] { return p->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        EXPECT_TRUE(esperarHasta([&] { return !c->container().read(duenosProvider).isLoading(); }));
        procesarEventos();
    }
    static QStringList chips(const FilaDueno* f) {
        QStringList r;
        for (const ChipDeMascota* chip : f->chips()) r << chip->text();
        return r;
    }

    Json lista = Json::array(
        {duenoJson(),
         duenoJson({{"id", "d-2"}, {"nombre", "Jorge Paz"}, {"telefono", nullptr}, {"mascotas", Json::array()}})});
    std::optional<FakeResponse> respuesta;
};

TEST_F(PacientesTest, UnaFilaPorDuenoConUnChipPorMascota) {
    PacientesScreen* p = abrirLista();
    EXPECT_EQ(p->marco()->titulo(), QStringLiteral("Pacientes"));
    EXPECT_EQ(p->marco()->seccion(), AppSection::pacientes);
    EXPECT_TRUE(c->container().read(sesionNavegacionProvider).registrada(p)) << "the signed-out rule";
    EXPECT_EQ(p->busqueda()->placeholderText(), QStringLiteral("Buscar por mascota, dueño o teléfono..."));
    EXPECT_TRUE(p->busqueda()->text().isEmpty());
    // The first page, without "search" while nothing was searched.
    ASSERT_EQ(pedidosDeLista(), 1);
    EXPECT_EQ(backend.requestsTo("GET", kRutaDeLaLista).first().queryValue(QStringLiteral("page")),
              QStringLiteral("1"));
    EXPECT_EQ(busquedas(), QStringList{QStringLiteral("<sin>")});

    ASSERT_EQ(p->filas().size(), 2);
    const FilaDueno* laura = p->filas()[0];
    EXPECT_EQ(laura->nombre(), QStringLiteral("Laura Méndez"));
    EXPECT_EQ(laura->telefono(), QStringLiteral("011 15-1234-5678"));
    EXPECT_EQ(chips(laura), (QStringList{QStringLiteral("Luna · Perro"), QStringLiteral("Michi · Gato"),
                                         QStringLiteral("Tom (fallecida)")}));
    const QColor primario = AppTheme::color(laura, AppTheme::Color::primario);
    const QColor gris = AppTheme::color(laura, AppTheme::Color::textoSecundario);
    EXPECT_EQ(laura->chips()[1]->colorDeHuella(), primario);
    EXPECT_TRUE(laura->chips()[2]->fallecida());
    EXPECT_EQ(laura->chips()[2]->colorDeHuella(), gris);
    // No phone: nothing at the right; no pets: no chips.
    const FilaDueno* jorge = p->filas()[1];
    EXPECT_FALSE(jorge->findChild<QLabel*>(QStringLiteral("telefono"))->isVisible());
    EXPECT_TRUE(jorge->chips().isEmpty());
}

TEST_F(PacientesTest, UnCodigoDeEspecieSinEtiquetaSeMuestraComoVino) {
    lista = Json::array({duenoJson({{"mascotas", Json::array({mascotaResumen("m-9", "Pipo", "huron")})}})});
    PacientesScreen* p = abrirLista();
    ASSERT_EQ(p->filas().size(), 1);
    EXPECT_EQ(chips(p->filas()[0]), QStringList{QStringLiteral("Pipo · huron")});
}

// Five letters typed in a row: one request, for the whole text, 300 ms after the last one.
TEST_F(PacientesTest, LaBusquedaEsperaQueSeDejeDeEscribir) {
    PacientesScreen* p = abrirLista();
    p->busqueda()->setFocus();
    for (const QChar letra : QStringLiteral("Laura")) {
        QTest::keyClicks(p->busqueda(), QString(letra));
        timers.avanzar(50ms);
    }
    timers.avanzar(249ms);
    procesarEventos();
    EXPECT_EQ(pedidosDeLista(), 1);
    timers.avanzar(1ms);
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == 2; }));
    esperarCarga(p);
    EXPECT_EQ(busquedas(), (QStringList{QStringLiteral("<sin>"), QStringLiteral("Laura")}));
    EXPECT_EQ(c->container().read(busquedaPacientesProvider), QStringLiteral("Laura"));

    // Spaces only: the first page again, without "search".
    p->busqueda()->setText(QStringLiteral("   "));
    timers.avanzar(300ms);
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == 3; }));
    esperarCarga(p);
    EXPECT_EQ(busquedas().constLast(), QStringLiteral("<sin>"));
}

// The filter outlives the page: opened again, the page lists by it and the box shows it.
TEST_F(PacientesTest, AbiertaDeNuevoLaCajaMuestraLaBusquedaVigente) {
    PacientesScreen* p = abrirLista();
    p->busqueda()->setText(QStringLiteral("Michi"));
    timers.avanzar(300ms);
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == 2; }));
    esperarCarga(p);
    shell->navegador()->remove(p);
    procesarEventos();

    PacientesScreen* otra = abrirLista();
    EXPECT_EQ(otra->busqueda()->text(), QStringLiteral("Michi"));
    EXPECT_EQ(busquedas().constLast(), QStringLiteral("Michi"));
    // Showing the text is no change of it: no new search is started.
    const qsizetype antes = pedidosDeLista();
    timers.avanzar(1s);
    procesarEventos();
    EXPECT_EQ(pedidosDeLista(), antes);
    // Cleared by the person, the list goes back to every owner.
    otra->busqueda()->clear();
    timers.avanzar(300ms);
    EXPECT_TRUE(esperarHasta([&] { return busquedas().constLast() == QStringLiteral("<sin>"); }));
}

// A search typed just before leaving is never applied.
TEST_F(PacientesTest, CerrarLaPaginaCancelaLaBusquedaPendiente) {
    PacientesScreen* p = abrirLista();
    p->busqueda()->setText(QStringLiteral("Tom"));
    timers.avanzar(200ms);
    shell->navegador()->remove(p);
    procesarEventos();
    timers.avanzar(1s);
    procesarEventos();
    EXPECT_TRUE(c->container().read(busquedaPacientesProvider).isEmpty());
    EXPECT_EQ(busquedas(), QStringList{QStringLiteral("<sin>")});
}

TEST_F(PacientesTest, SinPacientesOSinCoincidenciasElMismoTexto) {
    lista = Json::array();
    PacientesScreen* p = abrirLista();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);
    ASSERT_TRUE(p->lista()->vacio()->isVisibleTo(p));
    EXPECT_EQ(p->lista()->vacio()->titulo()->text(),
              QStringLiteral("Todavía no hay pacientes. Cargá el primero con \"Nuevo paciente\"."));
}

TEST_F(PacientesTest, UnaListaFallidaLoDiceYElTironReintenta) {
    respuesta = FakeResponse::json(500, Json{{"message", "Error"}});
    PacientesScreen* p = abrirLista();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(p->panel()->textoDeError(), QStringLiteral("No pudimos cargar los pacientes."));
    respuesta.reset();
    p->area()->refrescar();
    EXPECT_TRUE(esperarHasta([&] { return p->panel()->pagina() == AsyncPane::Pagina::datos; }));
    EXPECT_EQ(p->filas().size(), 2);
}

// A row opens the owner, a chip the pet's record; when either closes, the list loads again.
TEST_F(PacientesTest, FilaYChipAbrenSusPaginasYAlVolverRecarga) {
    PacientesScreen* p = abrirLista();
    tocar(p->filas()[0]);
    auto* dueno = qobject_cast<DuenoScreen*>(shell->navegador()->top());
    ASSERT_NE(dueno, nullptr);
    EXPECT_EQ(dueno->duenoId(), QStringLiteral("d-1"));
    shell->navegador()->remove(dueno);
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == 2; }));
    esperarCarga(p);

    tocar(p->filas()[0]->chips()[1]);
    QWidget* ficha = shell->navegador()->top();
    ASSERT_NE(ficha, p);
    EXPECT_EQ(ficha->objectName(), QStringLiteral("MascotaScreen"));
    shell->navegador()->remove(ficha);
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == 3; }));
    EXPECT_EQ(busquedas().constLast(), QStringLiteral("<sin>"));
}

TEST_F(PacientesTest, NuevoPacienteSoloConPermisoDeModificarClientes) {
    PacientesScreen* p = abrirLista();
    ASSERT_NE(p->botonNuevo(), nullptr);
    EXPECT_EQ(p->marco()->botonFlotante(), p->botonNuevo());
    EXPECT_EQ(p->botonNuevo()->text(), QStringLiteral("Nuevo paciente"));
    tocar(p->botonNuevo());
    auto* form = qobject_cast<DuenoFormScreen*>(shell->navegador()->top());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->esEdicion());
    shell->navegador()->remove(form);
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == 2; }));

    cerrarVentana();
    PacientesScreen* sin = abrirLista(cajero({QStringLiteral("ver_historia_clinica")}));
    EXPECT_FALSE(sin->botonNuevo()->isVisible());
    EXPECT_EQ(sin->filas().size(), 2);
}

// The page leaves while its list is still on the way: the late answer lands nowhere.
TEST_F(PacientesTest, SalirConLaListaEnCamino) {
    respuesta = FakeResponse::json(200, paginaDe(lista)).withDelay(150ms);
    abrirCon();
    auto* p = empujar(new PacientesScreen);
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::cargando);
    shell->navegador()->remove(p);
    procesarEventos();
    ASSERT_TRUE(backend.waitForRequests(1));
    procesarEventos(250);  // the answer arrives after the page left
    EXPECT_EQ(shell->navegador()->top(), base);
}

}  // namespace
