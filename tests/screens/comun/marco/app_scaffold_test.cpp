// The section frame: the side menu above 900, the top bar that gives way to the keyboard only on the
// narrow point of sale, the body at most 1400 wide, and "Volver", which never empties the navigator.
#include "screens/comun/marco/app_scaffold.h"

#include "screens/caja/caja_screen.h"
#include "screens/comun/pagina_pendiente.h"
#include "screens/home/home_screen.h"
#include "screens/comun/marco/home_top_bar.h"
#include "screens/comun/marco/marco_fixture.h"

#include <QToolButton>

namespace marco_test {
namespace {

using Marco = MarcoTest;

TEST_F(Marco, elMenuLateralApareceRecienPasando900) {
    auto* caja = abrir(new CajaScreen());
    AppScaffold* marco = caja->marco();
    for (const auto& [ancho, conMenu] : {std::pair{900, false}, std::pair{901, true}, std::pair{800, false}}) {
        SCOPED_TRACE(ancho);
        anchoDeVentana(ancho);
        EXPECT_EQ(marco->esAncho(), conMenu);
        EXPECT_EQ(marco->menuLateral()->isVisible(), conMenu);
        EXPECT_TRUE(marco->barraVisible());
    }
}

TEST_F(Marco, laBarraSeOcultaSoloEnElPuntoDeVentaAngostoConElTecladoArriba) {
    struct Caso {
        int ancho;
        bool ocultarAlEscribir;  // only the point of sale sets it
        int teclado;
        bool barra;
    };
    const Caso casos[] = {
        {800, true, 300, false}, {800, true, 0, true},  {1280, true, 300, true},
        {800, false, 300, true}, {900, true, 1, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.ancho << " " << caso.ocultarAlEscribir << " " << caso.teclado);
        auto* pagina = abrir(new PaginaPendiente(
            {QStringLiteral("PosScreen"), QStringLiteral("Nueva Venta"), AppSection::nuevaVenta, false}));
        pagina->marco()->setOcultarBarraAlEscribir(caso.ocultarAlEscribir);
        anchoDeVentana(caso.ancho);
        teclado->setInset(caso.teclado);
        procesarEventos();
        EXPECT_EQ(pagina->marco()->barraVisible(), caso.barra);
        EXPECT_EQ(pagina->marco()->barraSuperior()->isVisible(), caso.barra);
        teclado->setInset(0);
        EXPECT_TRUE(pagina->marco()->barraVisible());
    }
}

TEST_F(Marco, elCuerpoQuedaCentradoYNoPasaDe1400) {
    auto* caja = abrir(new CajaScreen());
    QWidget* cuerpo = caja->marco()->cuerpo();
    anchoDeVentana(2000);
    const int columna = 2000 - caja->marco()->menuLateral()->width();
    EXPECT_EQ(cuerpo->width(), 1400);
    EXPECT_EQ(cuerpo->x(), (columna - 1400) / 2);
    anchoDeVentana(800);
    EXPECT_EQ(cuerpo->width(), 800);
    EXPECT_EQ(cuerpo->x(), 0);
}

TEST_F(Marco, volverCierraLaPaginaYSiEsLaUnicaDejaElInicio) {
    auto* home = abrir(new HomeScreen());
    auto* caja = empujar(new CajaScreen());
    EXPECT_EQ(caja->marco()->botonVolver()->toolTip(), QStringLiteral("Volver"));
    tocar(caja->marco()->botonVolver());
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({home}));

    // A section opened from the side menu may be the only page.
    auto* sola = abrir(new CajaScreen());
    tocar(sola->marco()->botonVolver());
    ASSERT_EQ(nav()->depth(), 1);
    EXPECT_NE(qobject_cast<HomeScreen*>(nav()->top()), nullptr);
}

}  // namespace
}  // namespace marco_test
