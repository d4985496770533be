// Signing out from the top bar of a section page: whatever page is shown, the window goes back to a
// single sign-in page.
#include "screens/caja/caja_screen.h"
#include "screens/home/home_screen.h"
#include "screens/login/ingreso_fixture.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/home_top_bar.h"
#include "screens/splash/splash_screen.h"

#include <QToolButton>

namespace ingreso_test {
namespace {

class CerrarSesion : public IngresoTest {};

TEST_F(CerrarSesion, desdeLaBarraDeUnaSeccionVuelveAlIngreso) {
    guardarToken(QStringLiteral("tok-0"));
    backend.on("GET", "/me", FakeResponse::json(200, usuario()));
    backend.on("POST", "/logout", FakeResponse::empty(204));
    abrir(new SplashScreen());
    ASSERT_TRUE(esperarHasta([this] { return tope<HomeScreen>() != nullptr; }));
    // The register's page does not apply the signed-out rule itself.
    auto* caja = empujar(new CajaScreen());

    tocar(caja->marco()->barraSuperior()->botonCerrarSesion());
    ASSERT_TRUE(esperarHasta([this] { return tope<LoginScreen>() != nullptr; }));
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(backend.requestsTo("POST", "/logout").size(), 1);
    EXPECT_EQ(tokenGuardado(), std::nullopt);
}

}  // namespace
}  // namespace ingreso_test
