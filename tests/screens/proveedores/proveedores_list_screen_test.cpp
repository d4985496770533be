// The suppliers list, where it differs from the customers': its texts, the row subtitle, its filter, its "+" gate
// and the page a row opens.
#include "screens/proveedores/proveedores_list_screen.h"

#include "../comun/registro_fixture.h"

#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/estado_vacio.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/proveedores/proveedor_list_item.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace registro_test;

// The separator appears only when both parts have text. A missing value and a present but empty
// one give the same result, so no row starts or ends with " · ".
TEST(ProveedorListItemTest, SubtituloConCuitYTelefono) {
    const struct {
        std::optional<QString> cuit, telefono;
        const char* subtitulo;
    } casos[] = {
        {QStringLiteral("30-71234567-8"), QStringLiteral("351 422 1100"), "30-71234567-8 · 351 422 1100"},
        {QStringLiteral("30-71234567-8"), std::nullopt, "30-71234567-8"},
        {std::nullopt, QStringLiteral("351 422 1100"), "351 422 1100"},
        {QString(), QString(), ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& caso : casos) {
        ProveedorModel p;
        p.nombre = QStringLiteral("Distribuidora Norte");
        p.cuit = caso.cuit;
        p.telefono = caso.telefono;
        // The text is checked twice, from the static function and from a built row, so the two
        // cannot drift apart.
        EXPECT_EQ(ProveedorListItem::subtituloDe(p), caso.subtitulo) << caso.subtitulo;
        ProveedorListItem fila(p, {});
        EXPECT_EQ(fila.subtitulo(), caso.subtitulo);
    }
}

// The fixture plays the server with `lista` as its data: a test changes `lista` and the next GET
// brings the new rows. Opening the page through abrirLista also waits for the first load, so the
// rows can be read straight away.
class ProveedoresListTest : public RegistroFixture {
protected:
    void SetUp() override {
        RegistroFixture::SetUp();
        // The route is a function and not a fixed answer because `lista` has to be read at each
        // request. A response built here would keep the rows it had during SetUp.
        backend.on("GET", "/proveedores",
                   [this](const testing_support::FakeRequest&) { return FakeResponse::json(200, paginaJson(lista)); });
    }
    ProveedoresListScreen* abrirLista(UserModel u = duena()) {
        auto* p = abrirPagina([] { return new ProveedoresListScreen(); }, std::move(u));
        esperarCarga();
        return p;
    }
    // The provider stops loading first and the widgets follow it, hence the events processed after
    // the wait.
    void esperarCarga() {
        EXPECT_TRUE(esperarHasta([&] { return !c->container().read(proveedoresListProvider).isLoading(); }));
        procesarEventos();
    }

    // The second supplier is inactive and has neither "cuit" nor phone; it is the row that must
    // carry the chip.
    Json lista = Json::array({proveedorJson("p-1", "Distribuidora Norte"),
                              Json{{"id", "p-2"}, {"nombre", "Alimentos del Sur"}, {"activo", false}}});
};

TEST_F(ProveedoresListTest, TextosFilasYBusqueda) {
    auto* p = abrirLista();
    EXPECT_EQ(p->marco()->titulo(), "Proveedores");
    // The page has to be registered with the session's navigation as well as shown.
    EXPECT_TRUE(c->container().read(sesionNavegacionProvider).registrada(p)) << "the signed-out rule";
    EXPECT_EQ(p->busqueda()->placeholderText(), "Buscar por nombre...");
    ASSERT_EQ(p->filas().size(), 2);
    EXPECT_EQ(p->filas()[0]->titulo(), "Distribuidora Norte");
    // The chip is created only for an inactive supplier, so an active row has a null pointer and
    // not a hidden label.
    EXPECT_EQ(p->filas()[0]->chipInactivo(), nullptr);
    EXPECT_NE(p->filas()[1]->chipInactivo(), nullptr);

    // Opening the page has already read the list, so the search is measured against this count: if
    // it is 1, the wait below ends at 2.
    const int antes = int(backend.requestsTo("GET", "/proveedores").size());
    p->busqueda()->setText(QStringLiteral("dis"));
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/proveedores").size() == antes + 1; }));
    EXPECT_EQ(backend.requestsTo("GET", "/proveedores").last().queryValue("search"), "dis");
    // The text goes to the server and also stays in the filter provider.
    EXPECT_EQ(c->container().read(proveedorFiltrosProvider).search, QStringLiteral("dis"));

    // The server has no rows from here on, but the page learns it only with the next read, which
    // the new search text causes.
    lista = Json::array();
    p->busqueda()->setText(QStringLiteral("zz"));
    esperarCarga();
    EXPECT_TRUE(p->vacio()->isVisible());
    EXPECT_EQ(p->vacio()->titulo()->text(), "No se encontraron proveedores");
}

// The third user may modify customers but not suppliers, which shows that the "+" looks at the
// suppliers' own permission. The row opens the detail for all three users.
TEST_F(ProveedoresListTest, ElMasSoloConPermisoYLaFilaAbreElDetalle) {
    const struct {
        UserModel usuario;
        bool agregar;
    } casos[] = {{duena(), true},
                 {cajero({QStringLiteral("modificar_proveedores")}), true},
                 {cajero({QStringLiteral("modificar_clientes")}), false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.usuario.permissions.join(',').toStdString());
        auto* p = abrirLista(caso.usuario);
        EXPECT_EQ(p->botonAgregar()->isVisible(), caso.agregar);
        if (caso.agregar) {
            p->botonAgregar()->click();
            procesarEventos();
            // The cast gives null when another page is on top, so the assertion has to come before
            // `form` is used.
            auto* form = qobject_cast<ProveedorFormScreen*>(shell->navegador()->top());
            ASSERT_NE(form, nullptr);
            EXPECT_FALSE(form->esEdicion());
            // The form covers the list; it is taken away so that the click on the row below
            // reaches the list again.
            shell->navegador()->remove(form);
            procesarEventos();
        }
        QTest::mouseClick(p->filas()[0], Qt::LeftButton);
        procesarEventos();
        EXPECT_NE(qobject_cast<ProveedorDetailScreen*>(shell->navegador()->top()), nullptr);
    }
}

}  // namespace
