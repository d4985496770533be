// The side menu: rows by user, the marked row, swapping the current page without stacking, the inert
// selected row, and the rebuild when the user changes.
#include "screens/comun/marco/app_sidebar.h"

#include "screens/caja/caja_screen.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/home/home_screen.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/marco_fixture.h"

#include <QLabel>

namespace marco_test {
namespace {

// A main form: framed without a section.
class Formulario : public Screen {
public:
    // The frame gets a title but no section, which is the case where the menu falls back to
    // marking "Inicio".
    Formulario() {
        marco = new AppScaffold(this, QStringLiteral("Nuevo artículo"));
        marco->setCuerpo(new QLabel(QStringLiteral("Formulario")));
    }
    AppScaffold* marco;
};

// The menu belongs to the page it is found in, so it has to be looked up again once another page
// takes over. Null when the page has no menu.
AppSidebar* menuDe(QWidget* pagina) { return pagina->findChild<AppSidebar*>(); }

// Gathers every selected row, so a comparison with one label also proves that no other row is
// marked.
QStringList seleccionadas(const AppSidebar* menu) {
    QStringList r;
    for (const SidebarTile* f : menu->filas())
        if (f->seleccionada()) r << f->etiqueta();
    return r;
}

using Menu = MarcoTest;

TEST_F(Menu, unCajeroSinPermisosVeInicioYLasCincoSeccionesDeSiempre) {
    auto* caja = abrir(new CajaScreen());
    AppSidebar* menu = menuDe(caja);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(etiquetas(menu), QStringList({"Inicio", "Pacientes", "Artículos", "Clientes", "Caja", "Proveedores"}));
    EXPECT_EQ(seleccionadas(menu), QStringList({"Caja"}));
}

TEST_F(Menu, otraFilaCambiaLaPaginaActualSinApilarYLaMarcadaNoHaceNada) {
    auto* home = abrir(new HomeScreen());
    auto* caja = empujar(new CajaScreen());
    // The same two pointers must remain: the page was neither stacked again nor replaced by a
    // fresh copy of itself.
    tocar(menuDe(caja)->fila(QStringLiteral("Caja")));
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({home, caja}));

    // Depth stays at 2 because the clients page takes the place of the cash page, while the home
    // page below is untouched.
    tocar(menuDe(caja)->fila(QStringLiteral("Clientes")));
    ASSERT_EQ(nav()->depth(), 2);
    EXPECT_EQ(nav()->pages().at(0), home);
    auto* clientes = qobject_cast<ClientesListScreen*>(nav()->top());
    ASSERT_NE(clientes, nullptr);
    EXPECT_EQ(seleccionadas(menuDe(clientes)), QStringList({"Clientes"}));

    // "Inicio" from a section page swaps it for a home page too.
    tocar(menuDe(clientes)->fila(QStringLiteral("Inicio")));
    ASSERT_EQ(nav()->depth(), 2);
    EXPECT_NE(qobject_cast<HomeScreen*>(nav()->top()), nullptr);
    // A different home page now lies over the first one, which shows that the row swapped the page
    // and did not go back to the one below.
    EXPECT_NE(nav()->top(), home);
}

TEST_F(Menu, enUnFormularioInicioEstaMarcadoYNoSePuedeTocar) {
    auto* form = abrir(new Formulario());
    AppSidebar* menu = menuDe(form);
    EXPECT_EQ(seleccionadas(menu), QStringList({"Inicio"}));
    tocar(menu->fila(QStringLiteral("Inicio")));
    EXPECT_EQ(nav()->pages(), QList<QWidget*>({form}));
}

TEST_F(Menu, cambiaConElUsuario) {
    auto* caja = abrir(new CajaScreen());
    // The page stays open while the user changes, so its menu has to follow by itself.
    setUsuario(duenio());
    EXPECT_EQ(menuDe(caja)->filas().size(), 16);
    setUsuario(cajero({"consultar_ventas"}));
    // This one permission adds four rows to the six of a cashier without permissions. "Caja" moves
    // from fifth to sixth place and must still be the marked row.
    EXPECT_EQ(etiquetas(menuDe(caja)), QStringList({"Inicio", "Pacientes", "Artículos", "Clientes", "Ventas", "Caja",
                                                    "Proveedores", "Presupuestos", "Remitos", "Notas de crédito"}));
    EXPECT_EQ(seleccionadas(menuDe(caja)), QStringList({"Caja"}));
}

}  // namespace
}  // namespace marco_test
