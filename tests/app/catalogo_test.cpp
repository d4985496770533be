// The whole application at the catalogue page, as the owner opens it: with the backend unreachable, the articles
// copied to the device by the first synchronisation are still listed.
#include "screens/articulos/articulos_list_model.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/comun/app_sidebar.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using testing_support::AppCompleta;

TEST(CatalogoCompleto, SinBackendListaLosArticulosDelEquipo) {
    AppCompleta app;
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000,
                                  QStringLiteral("7790001000017"));
    app.backend().agregarArticulo(QStringLiteral("art-2"), QStringLiteral("Pipeta antipulgas"), 450000,
                                  QStringLiteral("7790001000024"));
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    app.procesar();

    app.backend().setAlcanzable(false);
    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Artículos")), Qt::LeftButton);
    auto* lista = app.esperarPagina<ArticulosListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return lista->modelo()->rowCount() == 2; }));
    QStringList descripciones;
    for (const ArticuloModel& a : lista->modelo()->articulos()) descripciones << a.descripcion;
    descripciones.sort();
    EXPECT_EQ(descripciones, (QStringList{"Alimento balanceado 3 kg", "Pipeta antipulgas"}));
}

}  // namespace
