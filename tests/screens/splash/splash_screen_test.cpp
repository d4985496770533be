// The splash waits for the restore of the stored session and then leaves for the home page or the
// sign-in page, through the real session holder.
#include "screens/splash/splash_screen.h"

#include "core/widgets/negocio_brand.h"
#include "core/widgets/spinner.h"
#include "screens/comun/auth_layout.h"
#include "screens/home/home_screen.h"
#include "screens/login/ingreso_fixture.h"
#include "screens/login/login_screen.h"

namespace ingreso_test {
namespace {

struct CasoDeArranque {
    const char* nombre;
    std::optional<QString> token;    // stored before start
    std::optional<FakeResponse> me;  // the answer of "/me" (none: no route)
    int fallosDelAlmacen;            // first reads of the store that fail
    bool llegaAlInicio;              // HomeScreen (else LoginScreen)
    std::optional<QString> tokenDespues;
    int pedidosAMe;          // -1: at least one (the network layer may send a dropped GET again)
    int esperasDeReintento;  // 500 ms waits asked for
};

void PrintTo(const CasoDeArranque& caso, std::ostream* os) { *os << caso.nombre; }

std::vector<CasoDeArranque> casosDeArranque() {
    const QString tok = QStringLiteral("tok-0");
    return {
        {"tokenAceptado", tok, FakeResponse::json(200, usuario()), 0, true, tok, 1, 0},
        {"sinToken", std::nullopt, std::nullopt, 0, false, std::nullopt, 0, 0},
        {"tokenRechazadoSeBorra", tok, FakeResponse::json(401, Json{{"message", "Unauthenticated."}}), 0, false,
         std::nullopt, 1, 0},
        {"sinRespuestaDelServidor", tok, FakeResponse::drop(), 0, false, tok, -1, 0},
        {"errorDelServidor", tok, FakeResponse::json(500, Json::object()), 0, false, tok, 1, 0},
        {"almacenQueFallaUnaVezSeReintenta", tok, FakeResponse::json(200, usuario()), 1, true, tok, 1, 1},
        {"almacenQueFallaDosVecesLlevaAlIngreso", tok, FakeResponse::json(200, usuario()), 2, false, tok, 0, 1},
    };
}

class Arranque : public IngresoTest, public ::testing::WithParamInterface<CasoDeArranque> {};

TEST_P(Arranque, laPortadaSaleHaciaElInicioOElIngreso) {
    const CasoDeArranque& caso = GetParam();
    if (caso.token) guardarToken(*caso.token);
    if (caso.me) backend.on("GET", "/me", *caso.me);
    store->fallosDeLectura = caso.fallosDelAlmacen;

    auto* splash = abrir(new SplashScreen());
    ASSERT_TRUE(esperarHasta([&] { return !nav()->contains(splash); }));

    EXPECT_EQ(nav()->depth(), 1);
    if (caso.llegaAlInicio)
        EXPECT_NE(tope<HomeScreen>(), nullptr);
    else
        EXPECT_NE(tope<LoginScreen>(), nullptr);
    EXPECT_EQ(tokenGuardado(), caso.tokenDespues);
    if (caso.pedidosAMe < 0)
        EXPECT_GE(backend.requestsTo("GET", "/me").size(), 1);
    else
        EXPECT_EQ(backend.requestsTo("GET", "/me").size(), caso.pedidosAMe);
    EXPECT_EQ(esperasPedidas, std::vector<std::chrono::milliseconds>(size_t(caso.esperasDeReintento), 500ms));
    // Left once: nothing further happens when the session settles.
    procesarEventos(20);
    EXPECT_EQ(nav()->depth(), 1);
}

INSTANTIATE_TEST_SUITE_P(Restauracion, Arranque, ::testing::ValuesIn(casosDeArranque()),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(IngresoTest, laPortadaEsperaMientrasLaSesionCarga) {
    restauracionEnEspera();
    auto* splash = abrir(new SplashScreen());
    ASSERT_TRUE(backend.waitForRequests(1));
    procesarEventos(10);
    EXPECT_TRUE(nav()->isTopmost(splash));
    EXPECT_TRUE(splash->spinner()->isVisible());
    EXPECT_EQ(splash->spinner()->color(), QColor::fromRgba(0xFFF26B3A));
    EXPECT_TRUE(sesion().isLoading());
    ASSERT_TRUE(soltarRestauracion());
    EXPECT_NE(tope<HomeScreen>(), nullptr);
}

// 900 is a desktop width: the splash's large brand and the sign-in frame's brand panel.
TEST_F(IngresoTest, novecientosDeAnchoEsEscritorio) {
    restauracionEnEspera();
    auto* splash = abrir(new SplashScreen());
    auto* login = empujar(new LoginScreen());
    for (const auto& [ancho, escritorio] : {std::pair{900, true}, std::pair{899, false}}) {
        SCOPED_TRACE(ancho);
        shell->resize(ancho, 720);
        procesarEventos(5);
        EXPECT_EQ(splash->marca()->brandSize(), escritorio ? 112 : 88);
        EXPECT_EQ(login->layoutDeIngreso()->escritorio(), escritorio);
        EXPECT_EQ(login->layoutDeIngreso()->panelDeMarca()->isVisible(), escritorio);
    }
    EXPECT_TRUE(soltarRestauracion());
}

}  // namespace
}  // namespace ingreso_test
