// The home page: the side menu and the shortcut columns by width, the shortcuts each user gets and where
// they lead, the refresh that lasts as long as the cash register's reload, and signing out from its top bar.
#include "screens/home/home_screen.h"

#include "controllers/caja_controller.h"
#include "core/widgets/area_refrescable.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/home/acceso_seccion.h"
#include "screens/home/grilla_de_accesos.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/marco_fixture.h"

#include <QToolButton>

namespace marco_test {
namespace {

using testing_support::esperarHasta;
using testing_support::FakeResponse;

// Labels come back in grid order, so a test can check the order of the shortcuts as well as which
// ones there are.
QStringList accesos(const HomeScreen* home) {
    QStringList r;
    for (const AccesoSeccion* a : home->grilla()->accesos()) r << a->etiqueta();
    return r;
}

// Finds a tile by its exact label, accents included, and gives nullptr when no tile carries it.
AccesoSeccion* acceso(const HomeScreen* home, const QString& etiqueta) {
    for (AccesoSeccion* a : home->grilla()->accesos())
        if (a->etiqueta() == etiqueta) return a;
    return nullptr;
}

using Inicio = MarcoTest;

TEST(GrillaDeAccesos, columnasSegunLaPaginaYElAnchoDisponible) {
    // On a wide page the flag decides alone: even 300 px gives 4 columns. Otherwise the width
    // decides, and 520 is the last value that still gives 2.
    EXPECT_EQ(columnasDeAccesos(true, 300), 4);
    EXPECT_EQ(columnasDeAccesos(false, 521), 3);
    EXPECT_EQ(columnasDeAccesos(false, 520), 2);
    EXPECT_EQ(columnasDeAccesos(false, 200), 2);
}

TEST_F(Inicio, elMenuYLasColumnasSiguenAlAnchoDeLaVentana) {
    auto* home = abrir(new HomeScreen());
    struct Caso {
        int ventana;
        bool menu;
        int columnas;
        int margen;
    };
    // At 700 the margins leave at most 700 - 32 = 668, above 520, hence 3 columns. At 500 they
    // leave at most 468, hence 2.
    for (const Caso& caso : {Caso{1000, true, 4, 28}, Caso{700, false, 3, 16}, Caso{500, false, 2, 16}}) {
        SCOPED_TRACE(caso.ventana);
        anchoDeVentana(caso.ventana);
        EXPECT_EQ(home->esAncho(), caso.menu);
        EXPECT_EQ(home->menuLateral()->isVisible(), caso.menu);
        EXPECT_EQ(home->resumen()->ancho(), caso.menu);
        GrillaDeAccesos* grilla = home->grilla();
        EXPECT_EQ(grilla->columnas(), caso.columnas);
        // The menu takes its width from the area only while it is shown.
        EXPECT_EQ(home->area()->width(), caso.ventana - (caso.menu ? home->menuLateral()->width() : 0));
        // Measured from the viewport, not the area, so that anything the area keeps for itself is
        // already discounted.
        const int disponible = home->area()->viewport()->width() - 2 * caso.margen;
        EXPECT_EQ(grilla->width(), disponible);
        // Every tile as wide as the columns allow, 12 apart, wrapping after the last column.
        const int tile = (disponible - 12 * (caso.columnas - 1)) / caso.columnas;
        const auto tiles = grilla->accesos();
        // Five tiles are one more than the widest layout has columns, so tiles[caso.columnas]
        // below exists in each case and starts the second row. With fewer tiles those indexes
        // would run past the end, hence the ASSERT.
        ASSERT_EQ(tiles.size(), 5);
        EXPECT_EQ(tiles[0]->width(), tile);
        EXPECT_EQ(tiles[1]->x(), tile + 12);
        EXPECT_EQ(tiles[caso.columnas]->x(), 0);
        EXPECT_EQ(tiles[caso.columnas]->y(), tiles[0]->height() + 12);
    }
}

TEST_F(Inicio, laColumnaNoPasaDe1200) {
    auto* home = abrir(new HomeScreen());
    anchoDeVentana(2000);
    QWidget* columna = home->grilla()->parentWidget();
    EXPECT_EQ(columna->width(), 1200);
    // The column is centred in the viewport, which starts after the menu, and not in the window.
    EXPECT_EQ(columna->x(), (home->area()->viewport()->width() - 1200) / 2);
}

TEST_F(Inicio, losAccesosSonLasSeccionesVisiblesSinLaVentaNueva) {
    auto* home = abrir(new HomeScreen());
    EXPECT_EQ(accesos(home), QStringList({"Pacientes", "Artículos", "Clientes", "Caja", "Proveedores"}));
    // The user changes while the page stays open, so the grid has to follow the session without
    // being built again by the test.
    setUsuario(duenio());
    EXPECT_EQ(accesos(home).size(), 14);
    EXPECT_FALSE(accesos(home).contains(QStringLiteral("Nueva Venta")));
    EXPECT_EQ(accesos(home).first(), QStringLiteral("Pacientes"));
    EXPECT_EQ(accesos(home).last(), QStringLiteral("Notas de crédito"));
}

TEST_F(Inicio, unAccesoApilaSuPaginaYVolverRegresaAlInicio) {
    auto* home = abrir(new HomeScreen());
    EXPECT_EQ(etiquetas(home->menuLateral()).first(), QStringLiteral("Inicio"));
    EXPECT_TRUE(home->menuLateral()->filas().first()->seleccionada());
    tocar(acceso(home, QStringLiteral("Clientes")));
    ASSERT_EQ(nav()->depth(), 2);
    auto* clientes = qobject_cast<ClientesListScreen*>(nav()->top());
    ASSERT_NE(clientes, nullptr);
    tocar(clientes->marco()->botonVolver());
    // Comparing the page itself, not just the depth, proves that going back uncovers the same home
    // page instead of building another.
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({home}));
}

TEST_F(Inicio, refrescarRecargaResumenYAvisosYTerminaConLaCaja) {
    // The register's request stays unanswered, which keeps the refresh pending for as long as the
    // test needs.
    backend.on("GET", "/caja/actual", FakeResponse::hang());
    auto* home = abrir(new HomeScreen());
    // What the day summary and the bell watch.
    auto resumen = c->listen(ventasEstadisticasProvider, [](const auto&) {});
    auto avisos = c->listen(notificacionesProvider, [](const auto&) {});
    // The first read of each must have gone out before the refresh; otherwise the counts of 2
    // below could not be put down to it.
    ASSERT_TRUE(esperarHasta([this] {
        return backend.requestsTo("GET", "/ventas/estadisticas").size() == 1 &&
               backend.requestsTo("GET", "/notificaciones").size() == 1;
    }));

    home->area()->refrescar();
    ASSERT_TRUE(esperarHasta([this] {
        return backend.requestsTo("GET", "/ventas/estadisticas").size() == 2 &&
               backend.requestsTo("GET", "/notificaciones").size() == 2 &&
               !backend.requestsTo("GET", "/caja/actual").isEmpty();
    }));
    // Leaves time for a refresh that does not wait for the register to finish and be caught by the
    // next check.
    procesarEventos(20);
    EXPECT_TRUE(home->area()->refrescando());

    // The register answers: none open. The spinner ends with it.
    backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "No hay caja abierta"}}));
    // The 404 is in place before the hung connections are dropped, so a request sent after the
    // drop gets it.
    backend.closeAllConnections();
    ASSERT_TRUE(esperarHasta([home] { return !home->area()->refrescando(); }));
    const auto& caja = c->read(cajaControllerProvider);
    EXPECT_FALSE(caja.isLoading());
    EXPECT_FALSE(caja.hasError());
    // A 404 ends as loaded data with nothing in it, not as an error.
    EXPECT_EQ(caja.value(), std::nullopt);
}

}  // namespace
}  // namespace marco_test
