// The customer state holders over a container with the fake backend and a temporary local database: the filter,
// the list following it, the per-customer families, and the repository's offline creation using the session's
// business.
#include "providers/clientes_providers.h"

#include "core/offline/negocio_local.h"
#include "sesion/auth_controller.h"
#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeResponse;

namespace {

Json cliente(const QString& id) {
    Json c = Json::parse(R"({"nombre": "Lucía", "condicion_iva": "consumidor_final"})");
    c["id"] = id;
    return c;
}

// Wraps any data in the same one-page envelope. The total stays 1 even around an empty array, so
// the tests look at the rows and not at the total.
Json pagina(Json data) { return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}; }

class ClientesControllerTest : public ::testing::Test {
protected:
    ClientesControllerTest() {
        backend.on("GET", "/clientes", [](const testing_support::FakeRequest& r) {
            return FakeResponse::json(200, pagina(Json::array({cliente(r.queryValue("search").value_or("todos"))})));
        });
    }

    // Takes the address so the same fixture serves both the answering backend and the closed one
    // that forces offline work. The database is shared by the containers made from it.
    std::vector<Override> overrides(const QString& url) {
        return {apiClientProvider.overrideWith([url](Ref&) { return std::make_unique<ApiClient>(url); }),
                appDatabaseProvider.overrideWithValue(db)};
    }
    PaginatedResponse<ClienteModel> lista(ProviderContainer& c) {
        return esperar(c.read(clientesListProvider.future()));
    }

    QTemporaryDir dir;
    // Opens inside the temporary folder declared just above; swapping the two would use the folder
    // before it is built and delete it while the database is still held.
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    FakeBackend backend;
};

TEST(ClienteFiltersTest, CopyWithHoldsExactlyTheTextPassed) {
    const ClienteFilters perez = ClienteFilters{}.copyWith(QStringLiteral("pérez"));
    EXPECT_EQ(perez.search, "pérez");
    // Passing none replaces the earlier text, so clearing a search does not leave "pérez" behind.
    EXPECT_EQ(perez.copyWith(std::nullopt).search, std::nullopt);
}

TEST_F(ClientesControllerTest, TheListFollowsTheFilter) {
    ProviderContainer c({.retries = false}, overrides(backend.baseUrl()));
    EXPECT_EQ(c.read(clienteFiltersProvider).search, std::nullopt);
    // With a listener the list asks again as soon as the filter changes; the request counts below
    // are reached without reading it.
    auto subLista = c.listen(clientesListProvider, [](const auto&) {});

    EXPECT_EQ(lista(c).data().first().id, "todos");
    EXPECT_FALSE(backend.lastRequest().queryValue("search"));

    auto& filtros = c.read(clienteFiltersProvider.notifier());
    filtros.setSearch(QStringLiteral("pérez"));
    ASSERT_TRUE(esperarHasta([&] { return backend.requests().size() == 2; }));
    // The id has travelled out as a query value and back as JSON, so this also shows that the
    // accented letter survives both encodings.
    EXPECT_EQ(lista(c).data().first().id, "pérez");

    filtros.setSearch(QString());
    ASSERT_TRUE(esperarHasta([&] { return backend.requests().size() == 3; }));
    EXPECT_EQ(lista(c).data().first().id, "todos");
}

TEST_F(ClientesControllerTest, TheFamiliesAreKeyedByCustomerId) {
    ProviderContainer c({.retries = false}, overrides(backend.baseUrl()));
    backend.on("GET", "/clientes/c-1", FakeResponse::json(200, cliente("c-1")));
    // The movements are themselves a page nested in the account, which is why the same envelope is
    // used inside the object.
    backend.on(
        "GET", "/clientes/c-1/cuenta-corriente",
        FakeResponse::json(200, Json{{"saldo", -300}, {"limite", 1000}, {"movimientos", pagina(Json::array())}}));
    // Each period carries its own number, so the 3 expected for the year cannot come from the day
    // or the month.
    backend.on("GET", "/clientes/c-1/estadisticas",
               FakeResponse::json(200, Json{{"hoy", {{"total", 1}, {"cantidad", 1}}},
                                            {"mes", {{"total", 2}, {"cantidad", 2}}},
                                            {"anio", {{"total", 3}, {"cantidad", 3}}}}));
    backend.on("GET", "/clientes/c-1/ventas", FakeResponse::json(200, pagina(Json::array())));

    EXPECT_EQ(esperar(c.read(clienteDetailProvider("c-1").future())).id, "c-1");
    EXPECT_EQ(esperar(c.read(clienteCuentaCorrienteProvider("c-1").future())).limite, 1000);
    EXPECT_EQ(esperar(c.read(clienteEstadisticasProvider("c-1").future())).anio.cantidad, 3);
    EXPECT_TRUE(esperar(c.read(clienteVentasProvider("c-1").future())).data().isEmpty());
    // An unknown customer fails its own member only.
    EXPECT_THROW(esperar(c.read(clienteDetailProvider("zz").future())), ApiError);
    EXPECT_EQ(c.read(clienteDetailProvider("c-1")).valueOrNull()->id, "c-1");
}

TEST_F(ClientesControllerTest, TheOfflineCreationUsesTheSignedInBusiness) {
    // The local copy is of another business that still has an operation to send.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert(kClaveNegocioLocal, "t-otro")));
    esperar(db->operacionesPendientes().insert(
        OperacionesPendientesCompanion::insert("crear_venta", "v-1", "{}", QDateTime::currentDateTime())));
    // Builds a signed-in user whose only varying part is the id of the business, so the two rounds
    // differ in nothing else.
    auto sesion = [](const char* negocio) {
        Json u = Json::parse(R"({"id": "u-1", "name": "Ana", "email": "ana@ejemplo.com", "roles": []})");
        u["tenant"] = Json{{"id", negocio}, {"nombre_comercio", "Veterinaria"}};
        return std::optional<UserModel>(UserModel::fromJson(u));
    };

    // The order matters: "t-1" is refused first and must leave the customer table empty, so the
    // single row found after "t-otro" is the one that second round created.
    for (const char* negocio : {"t-1", "t-otro"}) {
        SCOPED_TRACE(negocio);
        auto o = overrides(FakeBackend::closedBaseUrl());
        o.push_back(authControllerProvider.overrideWithValue(sesion(negocio)));
        ProviderContainer c({.retries = false}, std::move(o));
        (void)c.read(authControllerProvider);
        // The outcome is kept and awaited inside each branch, because one business expects an
        // exception and the other a customer.
        auto crear = c.read(clientesRepositoryProvider).crear(IdDeAccion(), Json{{"nombre", "Lucía"}});
        if (QString::fromUtf8(negocio) == "t-1") {
            EXPECT_THROW(esperar(std::move(crear)), OtroNegocioPendiente);
            EXPECT_TRUE(esperar(db->localClientes().select()).isEmpty());
        } else {
            // The address is closed, so the customer returned here was made locally, and the next
            // line finds it stored.
            EXPECT_EQ(esperar(std::move(crear)).nombre, "Lucía");
            EXPECT_EQ(esperar(db->localClientes().select()).size(), 1);
        }
    }
}

}  // namespace
