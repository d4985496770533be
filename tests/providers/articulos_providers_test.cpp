// The article state holders over a container with the fake backend and a temporary local database: the filter's
// rules, the list following it, the families, and the repository reading the session's business.
#include "providers/articulos_providers.h"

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

Json pagina(const char* id) {
    Json a = Json::parse(R"({"descripcion": "Collar", "precio_costo": 100, "precio_venta": 200})");
    a["id"] = id;
    Json p = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
    p["data"] = Json::array({a});
    return p;
}

class ArticulosControllerTest : public ::testing::Test {
protected:
    ArticulosControllerTest() {
        backend.on("GET", "/articulos", [](const testing_support::FakeRequest& r) {
            return FakeResponse::json(200, pagina(r.queryValue("search").value_or("todos").toUtf8().constData()));
        });
    }

    // The address is a parameter so that a test can pick the fake backend or a closed one.
    // Containers made from the same fixture share one database, so rows inserted beforehand are
    // visible to each of them.
    std::vector<Override> overrides(const QString& url) {
        return {apiClientProvider.overrideWith([url](Ref&) { return std::make_unique<ApiClient>(url); }),
                appDatabaseProvider.overrideWithValue(db)};
    }
    // The list's value once it has settled.
    ListaDeArticulos lista(ProviderContainer& c) { return esperar(c.read(articulosListProvider.future())); }

    // Declared before the database because members are built in this order and destroyed in
    // reverse: the folder must exist when the database opens in it, and the fixture lets go of the
    // database first.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    FakeBackend backend;
};

TEST(ArticuloFiltersTest, CopyWithHoldsExactlyTheTextPassed) {
    const ArticuloFilters vacio;
    EXPECT_EQ(vacio.search, std::nullopt);
    const ArticuloFilters perro = vacio.copyWith(QStringLiteral("perro"));
    EXPECT_EQ(perro.search, "perro");
    EXPECT_EQ(perro.copyWith(std::nullopt).search, std::nullopt);  // none clears, it does not keep the old text
    // An empty text is kept as a text and is not the same as none, although both lead to a request
    // without a search.
    EXPECT_EQ(perro.copyWith(QString()).search, QString());
}

TEST_F(ArticulosControllerTest, TheListFollowsTheFilter) {
    ProviderContainer c({.retries = false}, overrides(backend.baseUrl()));
    EXPECT_EQ(c.read(articuloFiltersProvider).search, std::nullopt);

    QList<std::optional<QString>> vistos;
    // The listener is told of changes only: after the first `setSearch` the list holds just
    // "perro", with no entry for the initial none.
    auto sub = c.listen(articuloFiltersProvider, [&](const ArticuloFilters& f) { vistos << f.search; });
    // Keeps the list listened to, so a change of filter or an invalidation makes it ask again by
    // itself. The waits on the request count below rely on this, as they do not read the list.
    auto subLista = c.listen(articulosListProvider, [](const auto&) {});

    EXPECT_EQ(lista(c).data().first().id, "todos");
    EXPECT_FALSE(backend.lastRequest().queryValue("search"));

    auto& filtros = c.read(articuloFiltersProvider.notifier());
    filtros.setSearch(QStringLiteral("perro"));
    EXPECT_EQ(vistos, QList<std::optional<QString>>({QStringLiteral("perro")}));  // told at once
    // Waits for the second request before reading, so the value awaited belongs to the new filter
    // and not to the first evaluation.
    ASSERT_TRUE(esperarHasta([&] { return backend.requests().size() == 2; }));
    EXPECT_EQ(lista(c).data().first().id, "perro");

    // An empty text is left out of the request.
    filtros.setSearch(QString());
    ASSERT_TRUE(esperarHasta([&] { return backend.requests().size() == 3; }));
    EXPECT_EQ(lista(c).data().first().id, "todos");

    // The screens reload the list by invalidating it.
    c.invalidate(articulosListProvider);
    ASSERT_TRUE(esperarHasta([&] { return backend.requests().size() == 4; }));
    EXPECT_EQ(lista(c).data().first().id, "todos");
}

TEST_F(ArticulosControllerTest, DetailAndMovementsAreFamiliesById) {
    ProviderContainer c({.retries = false}, overrides(backend.baseUrl()));
    // Takes the single row out of the page, since the detail answer is the bare article and not a
    // page.
    backend.on("GET", "/articulos/a-1", FakeResponse::json(200, pagina("a-1")["data"][0]));
    backend.on(
        "GET", "/articulos/a-1/movimientos",
        FakeResponse::json(
            200,
            Json::parse(
                R"({"data": [{"id": "m1", "cantidad": 2, "motivo": "compra", "created_at": "2025-03-01T10:00:00Z"}]})")));

    EXPECT_EQ(esperar(c.read(articuloDetailProvider("a-1").future())).id, "a-1");
    const auto movimientos = esperar(c.read(articuloMovimientosProvider("a-1").future()));
    ASSERT_EQ(movimientos.size(), 1);
    EXPECT_EQ(movimientos.first().cantidad, 2);

    // An unknown article fails its own member only.
    EXPECT_THROW(esperar(c.read(articuloDetailProvider("zz").future())), ApiError);
    // The failed read of "zz" must leave this member's value in place, so it is read without
    // waiting for a new answer.
    EXPECT_EQ(c.read(articuloDetailProvider("a-1")).valueOrNull()->id, "a-1");
}

// The catalogue's list shows every row: its offline search has no limit (only the point of sale's box has one).
TEST_F(ArticulosControllerTest, TheOfflineListHoldsEveryMatch) {
    // Stores 150 rows, "Collar 0" to "Collar 149", in one batch. They must all contain the
    // searched word, or the final count would not tell a limit from a mismatch.
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 150; ++i)
            b.insert(db->localArticulos(),
                     LocalArticulosCompanion::insert(QStringLiteral("l-%1").arg(i), QStringLiteral("Collar %1").arg(i),
                                                     100, 200));
    }));
    ProviderContainer c({.retries = false}, overrides(FakeBackend::closedBaseUrl()));
    auto subLista = c.listen(articulosListProvider, [](const auto&) {});
    c.read(articuloFiltersProvider.notifier()).setSearch(QStringLiteral("collar"));
    // The list has a listener from before the text was set, so it may pass through loading or an
    // earlier value. Polling until it has rows keeps the count from being taken too soon.
    ASSERT_TRUE(esperarHasta([&] {
        const auto valor = c.read(articulosListProvider).valueOrNull();
        return valor && !valor->data().isEmpty();
    }));
    EXPECT_EQ(lista(c).size(), 150);
}

TEST_F(ArticulosControllerTest, TheOfflineListUsesTheSignedInBusiness) {
    esperar(db->localArticulos().insert(LocalArticulosCompanion::insert("l-1", "Collar local", 100, 200)));
    // Marks the local copy as belonging to "t-otro", and the next insert leaves an operation of
    // that copy unsent. Both sessions below start from this same state, so only the signed-in
    // business can explain a different result.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert(kClaveNegocioLocal, "t-otro")));
    esperar(db->operacionesPendientes().insert(
        OperacionesPendientesCompanion::insert("crear_venta", "v-1", "{}", QDateTime::currentDateTime())));

    auto sesion = [](const char* negocio) {
        Json u = Json::parse(R"({"id": "u-1", "name": "Ana", "email": "ana@ejemplo.com", "roles": []})");
        u["tenant"] = Json::object();
        u["tenant"]["id"] = negocio;
        u["tenant"]["nombre_comercio"] = "Veterinaria";
        return std::optional<UserModel>(UserModel::fromJson(u));
    };

    // "t-1" goes first and must see 0 rows; "t-otro" then sees 1, which also shows that the first
    // reading did not remove the other business's article.
    for (const auto& [negocio, filas] : {std::pair{"t-1", 0}, std::pair{"t-otro", 1}}) {
        SCOPED_TRACE(negocio);
        auto o = overrides(FakeBackend::closedBaseUrl());
        o.push_back(authControllerProvider.overrideWithValue(sesion(negocio)));
        ProviderContainer c({.retries = false}, std::move(o));
        (void)c.read(authControllerProvider);
        EXPECT_EQ(lista(c).data().size(), filas);
    }
}

// What a list provider's evaluation gives its long read: the token is stopped when the next evaluation replaces it
// (a new text), not before, and the new one's is not.
std::vector<std::stop_token>& tokensVistos() {
    // A function-local static outlives a single test, so whoever uses it has to clear it first.
    // The provider below is a namespace constant whose callback captures nothing, and this is how
    // it hands its tokens to the test.
    static std::vector<std::stop_token> t;
    return t;
}
// Watching the filter makes a new text trigger another evaluation. Each one stores its token and
// returns how many there have been, so a value of 2 means it ran exactly once more.
const auto sondaProvider = FutureProvider<int>([](Ref& ref) -> QCoro::Task<int> {
    (void)ref.watch(articuloFiltersProvider);
    tokensVistos().push_back(detenidaAlReemplazarse(ref));
    co_return int(tokensVistos().size());
});

TEST(DetenidaAlReemplazarseTest, TheNextEvaluationStopsThePreviousOnesToken) {
    tokensVistos().clear();
    ProviderContainer c({.retries = false}, {});
    auto sub = c.listen(sondaProvider, [](const auto&) {});
    EXPECT_EQ(esperar(c.read(sondaProvider.future())), 1);
    // Stops the test here if the count is wrong, because the lines that follow index into the
    // vector.
    ASSERT_EQ(tokensVistos().size(), 1u);
    EXPECT_FALSE(tokensVistos()[0].stop_requested());  // its value landed: still the current one
    c.read(articuloFiltersProvider.notifier()).setSearch(QStringLiteral("perro"));
    EXPECT_EQ(esperar(c.read(sondaProvider.future())), 2);
    ASSERT_EQ(tokensVistos().size(), 2u);
    EXPECT_TRUE(tokensVistos()[0].stop_requested());
    EXPECT_FALSE(tokensVistos()[1].stop_requested());
}

}  // namespace
