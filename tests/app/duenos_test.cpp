// The whole application at the clinic's patients: from the side menu a person opens "Pacientes", registers an
// owner with a first pet through "Nuevo paciente", finds the owner in the list, opens the owner's page and, from
// it, the owner's purchases and current account (the customer detail of the same id).
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/veterinaria/dueno_form_screen.h"
#include "screens/veterinaria/dueno_screen.h"
#include "screens/veterinaria/pacientes_screen.h"

#include "support/app_completa.h"
#include "support/backend_duenos.h"

#include <gtest/gtest.h>

#include <QTest>

namespace duenos_app {
namespace {

using testing_support::AppCompleta;
using testing_support::BackendDuenos;

TEST(DuenosCompleto, UnDuenoNuevoSeRegistraSeAbreYMuestraSuCuenta) {
    AppCompleta app({.iniciar = false});
    BackendDuenos duenos(app.backend());
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Pacientes")), Qt::LeftButton);
    auto* pacientes = app.esperarPagina<PacientesScreen>();
    ASSERT_NE(pacientes, nullptr);
    ASSERT_TRUE(app.esperar([&] {
        return app.muestra(QStringLiteral("Todavía no hay pacientes. Cargá el primero con \"Nuevo paciente\"."));
    }));

    app.tocar(QStringLiteral("Nuevo paciente"));
    ASSERT_NE(app.esperarPagina<DuenoFormScreen>(), nullptr);
    app.escribir(QStringLiteral("nombre"), QStringLiteral("Laura Méndez"));
    app.escribir(QStringLiteral("telefono"), QStringLiteral("011 15-1234-5678"));
    app.escribir(QStringLiteral("nombreMascota"), QStringLiteral("Luna"));
    app.tocar(QStringLiteral("guardar"));

    // Back on the list, which shows the new owner with the pet.
    ASSERT_TRUE(app.esperar([&] { return app.tope() == pacientes && pacientes->filas().size() == 1; }));
    ASSERT_EQ(duenos.altas().size(), 1u);
    EXPECT_EQ(duenos.altas()[0].at("mascota").at("nombre"), "Luna");
    EXPECT_EQ(duenos.altas()[0].at("email"), nullptr);
    FilaDueno* fila = pacientes->filas().first();
    EXPECT_EQ(fila->nombre(), QStringLiteral("Laura Méndez"));
    ASSERT_EQ(fila->chips().size(), 1);
    EXPECT_EQ(fila->chips()[0]->text(), QStringLiteral("Luna · Perro"));

    QTest::mouseClick(fila, Qt::LeftButton, {}, QPoint(fila->width() / 2, 12));
    auto* dueno = app.esperarPagina<DuenoScreen>();
    ASSERT_NE(dueno, nullptr);
    ASSERT_TRUE(app.esperar(
        [&] { return app.muestra(QStringLiteral("Laura Méndez")) && app.muestra(QStringLiteral("Luna")); }));

    app.tocar(QStringLiteral("Compras y cuenta corriente"));
    auto* cuenta = app.esperarPagina<ClienteDetailScreen>();
    ASSERT_NE(cuenta, nullptr);
    EXPECT_EQ(cuenta->clienteId(), QStringLiteral("d-1"));
    ASSERT_TRUE(app.esperar([&] { return cuenta->cliente().has_value(); }));
    EXPECT_EQ(cuenta->cliente()->nombre, QStringLiteral("Laura Méndez"));
}

}  // namespace
}  // namespace duenos_app
