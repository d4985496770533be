// The whole application at the customers and suppliers pages, as the owner works them: a customer registered from
// the customers page is found in its list (and by a search), and likewise a supplier.
#include "screens/clientes/cliente_form_screen.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

// Stops at the click on the section and does not wait for its page; each test waits for the page
// type it expects. A failed assertion leaves only this function.
void entrarA(AppCompleta& app, const QString& seccion) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    auto* menu = app.tope()->findChild<AppSidebar*>();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu->fila(seccion), Qt::LeftButton);
}

// Takes the base type shared by both list pages, so customers and suppliers are read the same way,
// in the order the page holds its rows.
QStringList nombres(const RegistroDeTerceros* lista) {
    QStringList r;
    for (const FilaDeTercero* f : lista->filas()) r << f->titulo();
    return r;
}

// The suppliers a test registers: POST "/proveedores" keeps the body, GET lists them, searched by name.
struct Proveedores {
    // The handlers capture this object and append to its list, so it has to stay in place while
    // requests can arrive.
    explicit Proveedores(AppCompleta& app) {
        app.backend().on("POST", QStringLiteral("/proveedores"), [this](const FakeRequest& pedido) {
            Json p = pedido.json();
            // Numbered from the count before the push, so the first supplier is "prov-1". The
            // fields added here come after the ones the form sent, an order the supplier test
            // compares.
            p["id"] = QStringLiteral("prov-%1").arg(registrados.size() + 1).toStdString();
            p["activo"] = true;
            registrados.push_back(p);
            return FakeResponse::json(201, p);
        });
        app.backend().on("GET", QStringLiteral("/proveedores"), [this](const FakeRequest& pedido) {
            // No search means an empty text, which every name contains, so all the suppliers are
            // listed. The tax number is not searched.
            const QString busca = pedido.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
            Json data = Json::array();
            for (const Json& p : registrados)
                if (QString::fromStdString(p["nombre"].get<std::string>()).toLower().contains(busca)) data.push_back(p);
            const auto total = data.size();
            return FakeResponse::json(200,
                                      Json{{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", total}});
        });
    }
    // Each entry is the body as received plus the id and the active flag, so a test can check
    // exactly what the form sent.
    Json registrados = Json::array();
};

TEST(ClientesCompleto, RegistraUnClienteYLoEncuentraEnLaLista) {
    AppCompleta app;
    entrarA(app, QStringLiteral("Clientes"));
    auto* lista = app.esperarPagina<ClientesListScreen>();
    ASSERT_NE(lista, nullptr);
    // Shows that the first load has ended and that the list starts empty, so the name awaited
    // later comes from this registration.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("No se encontraron clientes")); }));

    app.tocar(QStringLiteral("agregar"));
    ASSERT_NE(app.esperarPagina<ClienteFormScreen>(), nullptr);
    app.escribir(QStringLiteral("nombre"), QStringLiteral("Lucía Pérez"));
    app.escribir(QStringLiteral("dniCuit"), QStringLiteral("27-30111222-3"));
    app.escribir(QStringLiteral("zona"), QStringLiteral("Centro"));
    app.escribir(QStringLiteral("descuento"), QStringLiteral("10"));
    // A comma marks the decimals, and the backend must receive 2500050, the amount in cents.
    app.escribir(QStringLiteral("limite"), QStringLiteral("25000,50"));
    app.tocar(QStringLiteral("Guardar"));

    // Compares pointers: closing the form must return to the same list page, not open another one.
    // The rows are awaited afterwards because that page has to load them again.
    ASSERT_EQ(app.esperarPagina<ClientesListScreen>(), lista);
    ASSERT_TRUE(app.esperar([&] { return nombres(lista) == QStringList{"Lucía Pérez"}; }));
    EXPECT_EQ(lista->filas()[0]->subtitulo(), "Consumidor Final · Centro · 10% desc.");
    ASSERT_EQ(app.backend().clientes().size(), 1u);
    EXPECT_EQ(app.backend().clientes()[0]["limite_cuenta_corriente"], 2500050);

    // Found by its CUIT too.
    app.escribir(QStringLiteral("busqueda"), QStringLiteral("27-3011"));
    // The list already shows this customer, so checking the names alone would pass before the
    // search ran. Waiting until the latest request carries the typed text proves that the search
    // was sent.
    ASSERT_TRUE(app.esperar([&] {
        return app.servidor()
                   .requestsTo("GET", QStringLiteral("/clientes"))
                   .last()
                   .queryValue(QStringLiteral("search")) == QStringLiteral("27-3011");
    }));
    ASSERT_TRUE(app.esperar([&] { return nombres(lista) == QStringList{"Lucía Pérez"}; }));
}

TEST(ClientesCompleto, RegistraUnProveedorYLoEncuentraEnLaLista) {
    AppCompleta app;
    // Registered before signing in, so the routes answer by the time the suppliers page is opened.
    Proveedores proveedores(app);
    entrarA(app, QStringLiteral("Proveedores"));
    auto* lista = app.esperarPagina<ProveedoresListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("No se encontraron proveedores")); }));

    app.tocar(QStringLiteral("agregar"));
    ASSERT_NE(app.esperarPagina<ProveedorFormScreen>(), nullptr);
    app.escribir(QStringLiteral("nombre"), QStringLiteral("Distribuidora Norte"));
    app.escribir(QStringLiteral("cuit"), QStringLiteral("30-71234567-8"));
    app.escribir(QStringLiteral("telefono"), QStringLiteral("351 422 1100"));
    app.tocar(QStringLiteral("Guardar"));

    ASSERT_EQ(app.esperarPagina<ProveedoresListScreen>(), lista);
    ASSERT_TRUE(app.esperar([&] { return nombres(lista) == QStringList{"Distribuidora Norte"}; }));
    // Built from the tax number and the telephone, in that order.
    EXPECT_EQ(lista->filas()[0]->subtitulo(), "30-71234567-8 · 351 422 1100");
    ASSERT_EQ(proveedores.registrados.size(), 1u);
    // Compared as exact text, so the key order counts and a field left blank in the form must not
    // be sent at all, not even as null.
    EXPECT_EQ(
        proveedores.registrados[0].dump(),
        R"({"nombre":"Distribuidora Norte","cuit":"30-71234567-8","telefono":"351 422 1100","id":"prov-1","activo":true})");
}

}  // namespace
