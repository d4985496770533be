// The customers list: the row texts, the search requests, the empty and failed pages, the "+" gate, a row opening
// the detail, and the pull.
#include "screens/clientes/clientes_list_screen.h"

#include "../comun/registro_fixture.h"

#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/estado_vacio.h"
#include "providers/clientes_providers.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/clientes/cliente_list_item.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace registro_test;

// Fills in what the subtitle is made from, plus a name; the other members keep their defaults.
ClienteModel cliente(const char* condicion, std::optional<QString> zona, qint64 descuento) {
    ClienteModel c;
    c.nombre = QStringLiteral("Lucía");
    c.condicionIva = QString::fromUtf8(condicion);
    c.zona = std::move(zona);
    c.porcentajeDescuento = descuento;
    return c;
}

// The subtitle is the condition's label, the zone and the discount, joined by " · ", and a part
// with nothing to say leaves no separator behind. An empty zone counts as none, and a discount
// appears only above 0: 5 gives "5% desc." while -2 gives nothing.
TEST(ClienteListItemTest, Subtitulo) {
    const struct {
        ClienteModel cliente;
        const char* subtitulo;
    } casos[] = {
        {cliente("consumidor_final", std::nullopt, 0), "Consumidor Final"},
        {cliente("responsable_inscripto", QStringLiteral("Centro"), 0), "Responsable Inscripto · Centro"},
        {cliente("monotributista", QStringLiteral("Norte"), 10), "Monotributista · Norte · 10% desc."},
        {cliente("exento", QString(), 5), "Exento · 5% desc."},
        {cliente("exento", std::nullopt, -2), "Exento"},
        {cliente("no_categorizado", std::nullopt, 0), "no_categorizado"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ClienteListItem::subtituloDe(caso.cliente), caso.subtitulo) << caso.subtitulo;
}

class ClientesListTest : public RegistroFixture {
protected:
    void SetUp() override {
        RegistroFixture::SetUp();
        // The answer is worked out when the request arrives, not here. A test can therefore change
        // lista or respuesta while the page is open and the next request sees it; respuesta, while
        // set, wins over lista.
        backend.on("GET", "/clientes", [this](const testing_support::FakeRequest&) {
            return respuesta ? *respuesta : FakeResponse::json(200, paginaJson(lista));
        });
    }
    ClientesListScreen* abrirLista(UserModel u = duena()) {
        auto* p = abrirPagina([] { return new ClientesListScreen(); }, std::move(u));
        esperarCarga();
        return p;
    }
    void esperarCarga() {
        // Waits for the provider and then lets the event loop run, so that the widgets have taken
        // the new state before a test looks at them.
        EXPECT_TRUE(esperarHasta([&] { return !c->container().read(clientesListProvider).isLoading(); }));
        procesarEventos();
    }
    QStringList nombres(ClientesListScreen* p) const {
        QStringList r;
        for (FilaDeTercero* f : p->filas()) r << f->titulo();
        return r;
    }

    // Deliberately not in alphabetical order: a screen that sorted the rows itself would fail the
    // order test. Tests refer to "Ana Díaz" as index 1.
    Json lista = Json::array({clienteJson("c-2", "Zulema Ortiz"), clienteJson("c-1", "Ana Díaz")});
    std::optional<FakeResponse> respuesta;
};

TEST_F(ClientesListTest, FilasEnElOrdenDeLaRespuesta) {
    // Changed before the page opens, because the list is requested on opening.
    lista[1]["activo"] = false;
    lista[1]["zona"] = "Sur";
    auto* p = abrirLista();
    EXPECT_EQ(p->marco()->titulo(), "Clientes");
    EXPECT_TRUE(c->container().read(sesionNavegacionProvider).registrada(p)) << "the signed-out rule";
    EXPECT_EQ(p->busqueda()->placeholderText(), "Buscar por nombre o DNI/CUIT...");
    EXPECT_EQ(nombres(p), (QStringList{"Zulema Ortiz", "Ana Díaz"}));
    EXPECT_EQ(p->filas()[1]->subtitulo(), "Consumidor Final · Sur");
    // An active customer has no chip at all, rather than a hidden one, so the absence is checked
    // as a null pointer.
    EXPECT_EQ(p->filas()[0]->chipInactivo(), nullptr);
    ASSERT_NE(p->filas()[1]->chipInactivo(), nullptr);
    EXPECT_TRUE(p->filas()[1]->chipInactivo()->isVisible());
    // Without a search the key must be absent, which is not the same as sending it empty.
    EXPECT_FALSE(backend.requestsTo("GET", "/clientes").first().queryValue("search").has_value());
    EXPECT_FALSE(backend.requestsTo("GET", "/clientes").first().queryValue("page").has_value());
}

TEST_F(ClientesListTest, CadaTeclaPideLaListaYBorrarLaPideSinBusqueda) {
    auto* p = abrirLista();
    // The search texts sent, in no particular order (an older request may reach the backend after a newer one).
    auto busquedas = [&] {
        QStringList r;
        for (const auto& pedido : backend.requestsTo("GET", "/clientes"))
            r << pedido.queryValue("search").value_or(QStringLiteral("<sin>"));
        r.sort();
        return r;
    };
    p->busqueda()->setFocus();
    // The "+" is there because a bare plus in a query can be read as a blank; the text must arrive
    // whole. Events run after each key so that each text becomes a request of its own.
    for (const QChar letra : QStringLiteral("a+b")) {
        QTest::keyClicks(p->busqueda(), QString(letra));
        procesarEventos();
    }
    // One request from opening the page and three from the keys "a", "+" and "b" make four.
    EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/clientes") == 4; }));
    esperarCarga();
    EXPECT_EQ(busquedas(), (QStringList{"<sin>", "a", "a+", "a+b"}));
    EXPECT_EQ(c->container().read(clienteFiltersProvider).search, QStringLiteral("a+b"));
    p->busqueda()->clear();
    EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/clientes") == 5; }));
    EXPECT_EQ(busquedas(), (QStringList{"<sin>", "<sin>", "a", "a+", "a+b"}));
}

// A search left from an earlier visit does not filter the list under an empty box.
TEST_F(ClientesListTest, LaBusquedaEmpiezaVaciaAlVolver) {
    auto* p = abrirLista();
    p->busqueda()->setText(QStringLiteral("zul"));
    esperarCarga();
    shell->navegador()->remove(p);
    procesarEventos();
    // The second screen lives in the same container as the first, so a filter left in the provider
    // would still be there. It must be cleared before the first request of the new page, as the
    // missing "search" in the last request shows.
    auto* otra = empujar(new ClientesListScreen());
    esperarCarga();
    EXPECT_EQ(otra->busqueda()->text(), "");
    EXPECT_EQ(c->container().read(clienteFiltersProvider).search.value_or(QString()), "");
    EXPECT_FALSE(backend.requestsTo("GET", "/clientes").last().queryValue("search").has_value());
}

TEST_F(ClientesListTest, VacioYFallido) {
    lista = Json::array();
    auto* p = abrirLista();
    // No customers is a successful answer: the panel stays on its data page and shows the empty
    // text there. The error page is kept for a failed request.
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);
    EXPECT_TRUE(p->vacio()->isVisible());
    EXPECT_EQ(p->vacio()->titulo()->text(), "No se encontraron clientes");

    respuesta = FakeResponse::json(500, Json{{"message", "Se cayó el servidor"}});
    // Changing the text is what sends the next request, and that one meets the 500 set above.
    p->busqueda()->setText(QStringLiteral("x"));
    esperarCarga();
    ASSERT_EQ(p->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_TRUE(p->panel()->textoDeError().startsWith(QStringLiteral("Error: ")))
        << p->panel()->textoDeError().toStdString();

    // Another text loads it again.
    respuesta.reset();
    // With respuesta cleared, the handler answers from lista again.
    lista = Json::array({clienteJson("c-1", "Ana Díaz")});
    p->busqueda()->setText(QStringLiteral("an"));
    esperarCarga();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);
    EXPECT_EQ(nombres(p), QStringList{"Ana Díaz"});
}

// The pull reloads a list with rows; over the empty text it does nothing.
TEST_F(ClientesListTest, ElTironSoloSobreFilas) {
    auto* p = abrirLista();
    // The counts are compared with the one before each pull, so the requests of opening and
    // searching do not matter.
    const int antes = pedidos("GET", "/clientes");
    p->area()->refrescar();
    EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/clientes") == antes + 1; }));
    EXPECT_TRUE(esperarHasta([&] { return !p->area()->refrescando(); }));

    lista = Json::array();
    p->busqueda()->setText(QStringLiteral("zz"));
    esperarCarga();
    const int vacia = pedidos("GET", "/clientes");
    p->area()->refrescar();
    // Time for a request to show up if the pull had sent one; without it the unchanged count would
    // prove little.
    procesarEventos(50);
    EXPECT_EQ(pedidos("GET", "/clientes"), vacia);
    EXPECT_FALSE(p->area()->refrescando());
}

TEST_F(ClientesListTest, ElMasSoloConPermisoYLaFilaAbreElDetalle) {
    // The permission governs the "+" alone: in all three cases, the cashier without it included, a
    // click on a row opens the detail.
    const struct {
        UserModel usuario;
        bool agregar;
    } casos[] = {{duena(), true},
                 {cajero({QStringLiteral("modificar_clientes")}), true},
                 {cajero({QStringLiteral("modificar_proveedores"), QStringLiteral("ingresar_ventas")}), false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.usuario.permissions.join(',').toStdString());
        auto* p = abrirLista(caso.usuario);
        EXPECT_EQ(p->botonAgregar()->isVisible(), caso.agregar);
        QTest::mouseClick(p->filas()[1], Qt::LeftButton);
        procesarEventos();
        EXPECT_NE(qobject_cast<ClienteDetailScreen*>(shell->navegador()->top()), nullptr);
    }
}

// A customer opened from the list may change while it is shown (here or at another counter): the list reads
// again when the detail closes.
TEST_F(ClientesListTest, AlCerrarseElDetalleLaListaSeRelee) {
    auto* p = abrirLista();
    QTest::mouseClick(p->filas()[1], Qt::LeftButton);
    procesarEventos();
    auto* detalle = qobject_cast<ClienteDetailScreen*>(shell->navegador()->top());
    ASSERT_NE(detalle, nullptr);
    // The backend's record changes while the detail covers the list. The new name can reach the
    // rows only through another request, which closing the detail must cause.
    lista[1]["nombre"] = "Ana María Díaz";
    shell->navegador()->remove(detalle);
    EXPECT_TRUE(esperarHasta([&] { return nombres(p) == QStringList{"Zulema Ortiz", "Ana María Díaz"}; }));
}

TEST_F(ClientesListTest, ElMasAbreUnFormularioVacio) {
    auto* p = abrirLista();
    p->botonAgregar()->click();
    procesarEventos();
    auto* form = qobject_cast<ClienteFormScreen*>(shell->navegador()->top());
    ASSERT_NE(form, nullptr);
    // The form was opened with no customer, so saving it would create one.
    EXPECT_FALSE(form->esEdicion());
}

}  // namespace
