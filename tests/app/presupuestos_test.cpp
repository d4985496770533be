// The whole application writing a quote as a person does: from the quotes page, a customer found by typing, two
// articles found by typing (the second at a price of its own), a discount; the backend receives the quote and its
// detail opens.
#include "screens/comun/app_sidebar.h"
#include "screens/comun/sidebar_tile.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/sidebar_tile.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_linea_dialog.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "core/widgets/dialog_host.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

Json paginaCompleta(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The quotes of the test backend: the list, and a create that keeps the body and numbers the quote.
struct PresupuestosDelBackend {
    Json guardados = Json::array();
    QList<Json> cuerpos;

    void instalar(AppCompleta& app) {
        app.backend().on("GET", QStringLiteral("/presupuestos"),
                         [this](const FakeRequest&) { return FakeResponse::json(200, paginaCompleta(guardados)); });
        app.backend().on("POST", QStringLiteral("/presupuestos"), [this](const FakeRequest& r) {
            cuerpos.append(r.json());
            const qint64 numero = qint64(guardados.size()) + 1;
            Json p{{"id", "pr-" + std::to_string(numero)}, {"numero", numero}, {"total", 0}, {"estado", "vigente"}};
            guardados.push_back(p);
            return FakeResponse::json(201, p);
        });
    }
};

void prepararCatalogoYClientes(AppCompleta& app) {
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    app.backend().agregarArticulo(QStringLiteral("art-2"), QStringLiteral("Pipeta antipulgas"), 1000000);
    app.backend().on("GET", QStringLiteral("/articulos"), [&app](const FakeRequest& r) {
        const QString busca = r.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
        Json data = Json::array();
        for (const Json& a : app.backend().articulos())
            if (QString::fromStdString(a["descripcion"].get<std::string>()).toLower().contains(busca)) data.push_back(a);
        return FakeResponse::json(200, paginaCompleta(std::move(data)));
    });
    app.backend().on("GET", QStringLiteral("/clientes"), [](const FakeRequest&) {
        return FakeResponse::json(200, paginaCompleta(Json::parse(R"([{"id": "cli-7", "nombre": "Laura Benítez",
            "condicion_iva": "consumidor_final", "porcentaje_descuento": 0}])")));
    });
}

bool hayDialogo(AppCompleta& app) { return app.ventana()->dialogos()->abiertos() > 0; }

// Finds `texto` in the article search, takes the first result and answers its line dialog.
void agregarArticulo(AppCompleta& app, const QString& texto, const QString& cantidad, std::optional<QString> precio) {
    app.escribir(QStringLiteral("buscarArticulo"), texto);
    app.enter(QStringLiteral("buscarArticulo"));
    ASSERT_TRUE(app.esperar([&] { return app.ventana()->findChild<PresupuestoLineaDialog*>() != nullptr && hayDialogo(app); }));
    app.escribir(QStringLiteral("cantidad"), cantidad);
    if (precio) app.escribir(QStringLiteral("precio"), *precio);
    app.tocar(QStringLiteral("confirmar"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

TEST(PresupuestosCompleto, unPresupuestoConClienteDosArticulosYDescuento) {
    AppCompleta app({.iniciar = false});
    prepararCatalogoYClientes(app);
    PresupuestosDelBackend presupuestos;
    presupuestos.instalar(app);
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    app.procesar();

    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Presupuestos")), Qt::LeftButton);
    ASSERT_NE(app.esperarPagina<PresupuestosListScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Todavía no hay presupuestos")); }));
    app.tocar(QStringLiteral("Nuevo presupuesto"));
    ASSERT_NE(app.esperarPagina<PresupuestoFormScreen>(), nullptr);

    QTest::mouseClick(app.campo(QStringLiteral("campoCliente")), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.escribir(QStringLiteral("buscarCliente"), QStringLiteral("laura"));
    ClienteBuscadorDialog* buscador = nullptr;
    ASSERT_TRUE(app.esperar([&] {
        buscador = app.ventana()->findChild<ClienteBuscadorDialog*>();
        return buscador && !buscador->filas().isEmpty();
    }, 8000));
    QTest::mouseClick(buscador->filas().first(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));

    agregarArticulo(app, QStringLiteral("alimento"), QStringLiteral("2"), std::nullopt);
    agregarArticulo(app, QStringLiteral("pipeta"), QStringLiteral("1"), QStringLiteral("9.500"));
    app.escribir(QStringLiteral("descuento"), QStringLiteral("10"));
    // 2 x 12.500 + 9.500 = 34.500, less 10 %.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("$ 31.050")); }));
    app.tocar(QStringLiteral("guardar"));

    ASSERT_NE(app.esperarPagina<PresupuestoDetailScreen>(8000), nullptr);
    ASSERT_EQ(presupuestos.cuerpos.size(), 1);
    EXPECT_EQ(presupuestos.cuerpos[0], Json::parse(R"({"cliente_id": "cli-7", "dias_validez": 15, "observaciones": null,
        "descuento_porcentaje": 10.0, "items": [{"articulo_id": "art-1", "cantidad": 2},
        {"articulo_id": "art-2", "cantidad": 1, "precio_unitario": 950000}]})"));
    // Back on the list, the new quote is there.
    app.navegador()->pop();
    ASSERT_NE(app.esperarPagina<PresupuestosListScreen>(), nullptr);
    EXPECT_TRUE(app.esperar([&] { return app.tope<PresupuestosListScreen>()->vista()->model()->rowCount() == 1; }));
}

}  // namespace
