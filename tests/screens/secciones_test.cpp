// Which sections each kind of user may see, in the order of the table, and the home shortcuts that
// leave the new sale out.
#include "screens/comun/marco/marco_fixture.h"
#include "screens/secciones.h"

#include <QStringList>

namespace marco_test {
namespace {

// Keeps the order of the entries, so comparing the result checks the order of the sections as well
// as which are shown.
QStringList visibles(const QList<AppSectionEntry>& entradas) {
    QStringList r;
    for (const AppSectionEntry& e : entradas)
        if (e.visible) r << e.label;
    return r;
}

// What a signed-out visitor or a cajero without permissions sees.
const QStringList kSiempre = {"Pacientes", "Artículos", "Clientes", "Caja", "Proveedores"};
const QStringList kTodas = {"Nueva Venta", "Pacientes", "Vacunas",      "Artículos", "Clientes",
                            "Ventas",      "Caja",      "Perfil",       "Empleados", "Proveedores",
                            "Compras",     "Reportes",  "Presupuestos", "Remitos",   "Notas de crédito"};
const QStringList kPermisos = {"ingresar_ventas", "ver_historia_clinica", "consultar_ventas", "ingresar_compras",
                               "ver_reportes"};

TEST(AppSection, cadaUsuarioVeLasSeccionesDeSuRolYSusPermisos) {
    // Perfil and Empleados come with the owner role: holding every permission in kPermisos does
    // not show them.
    QStringList sinDuenio = kTodas;
    sinDuenio.removeAll(QStringLiteral("Perfil"));
    sinDuenio.removeAll(QStringLiteral("Empleados"));
    struct Caso {
        const char* nombre;
        std::optional<UserModel> usuario;
        QStringList esperadas;
    };
    // The owner needs no permissions, so an empty list still shows everything. consultar_ventas
    // alone adds four sections to the basic ones: Ventas, Presupuestos, Remitos and Notas de
    // crédito.
    const Caso casos[] = {
        {"sin usuario", std::nullopt, kSiempre},
        {"cajero sin permisos", cajero(), kSiempre},
        {"dueño con la lista vacía", duenio(), kTodas},
        {"todos los permisos sin ser dueño", cajero(kPermisos), sinDuenio},
        {"solo consultar ventas",
         cajero({"consultar_ventas"}),
         {"Pacientes", "Artículos", "Clientes", "Ventas", "Caja", "Proveedores", "Presupuestos", "Remitos",
          "Notas de crédito"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto entradas = buildAppSections(caso.usuario);
        // The table has 15 entries for every user; access changes only their visible flag, not the
        // size of the list.
        ASSERT_EQ(entradas.size(), 15);
        EXPECT_EQ(visibles(entradas), caso.esperadas);
    }
}

TEST(AppSection, losAccesosDelInicioNuncaIncluyenLaVentaNueva) {
    QStringList sinVenta = kTodas;
    // Relies on "Nueva Venta" being first in kTodas.
    sinVenta.removeFirst();
    EXPECT_EQ(visibles(seccionesDeAcceso(buildAppSections(duenio()))), sinVenta);
    // Hidden entries stay in the shortcuts too: 15 less the new sale is 14, even when signed out.
    EXPECT_EQ(seccionesDeAcceso(buildAppSections(std::nullopt)).size(), 14);
    // With ingresar_ventas as the only permission, dropping the new sale leaves just the basic
    // sections.
    EXPECT_EQ(visibles(seccionesDeAcceso(buildAppSections(cajero({"ingresar_ventas"})))), kSiempre);
}

}  // namespace
}  // namespace marco_test
