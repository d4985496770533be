// The article repository against the fake backend and a local database in a temporary folder: the search and
// its fallback to the local copy, the barcode lookup, and the records read from the other answers.
#include "repositories/articulos_repository.h"

#include "core/network/api_error.h"
#include "core/offline/app_database.h"
#include "core/offline/negocio_local.h"
#include "core/platform/fakes/fake_clock.h"
#include "services/sync/sync_pull.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/zona_del_proceso.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <stdexcept>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;

namespace {

// Sorts the ids so that a comparison says which rows came back and nothing about their order.
// Repeated ids are kept, so a row returned twice would still fail the comparison. Tests that care
// about order read data() directly.
QStringList ids(const PaginatedResponse<ArticuloModel>& pagina) {
    QStringList out;
    for (const auto& a : pagina.data()) out << a.id;
    std::sort(out.begin(), out.end());
    return out;
}

// The page numbers are 2 of 5 because a local result reports 1 of 1, so a test can tell from them
// which source answered. The total of 90 is independent of how many records are passed in.
Json paginaDe(const QList<Json>& articulos) {
    Json p = Json::object();
    p["data"] = Json::array();
    for (const auto& a : articulos) p["data"].push_back(a);
    p["current_page"] = 2;
    p["last_page"] = 5;
    p["total"] = 90;
    return p;
}

// Only the id varies between records. The sale price of 200 differs from the 1000 of the local
// rows built by fila(), and there is no promotion or barcode unless a test adds one.
Json articuloJson(const char* id) {
    Json a = Json::parse(R"({"descripcion": "Del backend", "precio_costo": 100, "precio_venta": 200})");
    a["id"] = id;
    return a;
}

class ArticulosRepositoryTest : public ::testing::Test {
protected:
    // The folder and the database are created by the member initialisers, before SetUp runs. A
    // fatal failure here makes GoogleTest skip the test body, so no test goes on without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A repository whose backend is `url` (the fake backend, or a closed port: no answer at all).
    ArticulosRepository repoSobre(const QString& url) {
        // The lambda captures the fixture and reads negocio when it is called, not when the
        // repository is built. A test can therefore change negocio and see the effect on a
        // repository that already exists. The fixture has to outlive the repository for the same
        // reason.
        return ArticulosRepository(
            ArticulosApiService(std::make_shared<ApiClient>(url)), db, [this] { return negocio; }, clock);
    }

    // Waits for the insert to finish, so the row is in the table before the next statement of the
    // test runs.
    void insertar(LocalArticulosCompanion fila) { esperar(db->localArticulos().insert(fila)); }
    LocalArticulosCompanion fila(const char* id, const char* descripcion,
                                 std::optional<QString> codigoBarras = std::nullopt,
                                 std::optional<QString> codigoInterno = std::nullopt) {
        // Every row built here costs 500 and sells at 1000 unless the test changes it. Both codes
        // default to no value, so a row without codes can only be found by its description.
        auto c = LocalArticulosCompanion::insert(id, descripcion, 500, 1000);
        c.codigoBarras = codigoBarras;
        c.codigoInterno = codigoInterno;
        return c;
    }
    // Each row exists for one kind of match: a1 for capitals, a2 for a match through the internal
    // code alone, a3 for a letter outside ASCII, a4 for an inactive article, and a5 for quotes, a
    // percent sign and an underscore stored as data.
    void sembrarCatalogo() {
        insertar(fila("a1", "PERRO ADULTO 15 kg", "7790001"));
        insertar(fila("a2", "Collar reforzado", std::nullopt, "perro-01"));
        insertar(fila("a3", "Ñandú de peluche", "7790003"));
        auto inactivo = fila("a4", "Gato senior", std::nullopt, "G-4");
        inactivo.activo = false;
        insertar(inactivo);
        insertar(fila("a5", R"(Hueso "grande" l'original 50%)", "7790_05"));
    }

    // The order of these members matters, because C++ initialises them as declared: the database
    // needs the folder's path, and the two repositories at the end use db, clock, negocio and
    // backend through repoSobre(). Destruction runs in reverse, so the fixture lets go of the
    // database before the folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    // A fixed instant keeps promotion checks independent of the day the tests run. It moves only
    // when a test calls set().
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 10), QTime(15, 30, 0), Qt::UTC));
    // The business the repositories act for. Tests that store no kClaveNegocioLocal entry can
    // still read the local copy under this id.
    std::optional<QString> negocio = QStringLiteral("t-1");
    FakeBackend backend;
    ArticulosRepository online = repoSobre(backend.baseUrl());
    ArticulosRepository sinBackend = repoSobre(FakeBackend::closedBaseUrl());
};

// ---- Search ---------------------------------------------------------------------------------------

TEST_F(ArticulosRepositoryTest, WithoutAnAnswerTheLocalCopyIsSearched) {
    sembrarCatalogo();
    struct Caso {
        std::optional<QString> texto;
        QStringList esperados;
    };
    const QStringList todos{"a1", "a2", "a3", "a4", "a5"};
    // The text is matched as a LIKE pattern in which an underscore stands for any one character.
    // "7790_0" therefore finds 7790001 and 7790003, where it covers a 0, and also 7790_05, where
    // it covers the stored underscore. A lone backslash finds nothing because it is searched as an
    // ordinary character that no row contains.
    const Caso casos[] = {
        {"perro", {"a1", "a2"}},      // PERRO in capitals, and an internal code
        {"  perro  ", {"a1", "a2"}},  // trimmed
        {std::nullopt, todos},
        {"", todos},
        {"   ", todos},
        {"gato", {"a4"}},  // inactive articles are not left out
        {"ñandú", {}},     // outside ASCII only the same case matches
        {"Ñandú", {"a3"}},
        {"7790003", {"a3"}},  // barcode
        {"%", todos},         // the user's wildcards stay wildcards
        {"_", todos},
        {"7790_0", {"a1", "a3", "a5"}},
        {"50%", {"a5"}},
        {"l'orig", {"a5"}},  // quotes are plain characters of a bound value
        {"'", {"a5"}},
        {"\"grande\"", {"a5"}},
        {"x' OR 1=1 --", {}},
        {"\\", {}},
    };
    for (const Caso& c : casos) {
        // The brackets make leading and trailing spaces visible in a failure message, and the
        // separate label tells a missing text from an empty one.
        SCOPED_TRACE(c.texto ? ("[" + c.texto->toStdString() + "]") : "(sin texto)");
        const auto pagina = esperar(sinBackend.listar(c.texto));
        EXPECT_EQ(ids(pagina), c.esperados);
        // A local result is one single page however many rows it holds, so a caller that pages
        // through results stops after it.
        EXPECT_EQ(pagina.currentPage(), 1);
        EXPECT_EQ(pagina.lastPage(), 1);
    }
}

TEST_F(ArticulosRepositoryTest, FallsBackOnlyWhenThereIsNoAnswer) {
    sembrarCatalogo();
    // A connection dropped before any answer counts as none.
    backend.on("GET", "/articulos", FakeResponse::drop());
    // The ids are those of the seeded rows, which shows the result came from the local copy. Each
    // later on() for this route takes the place of the previous answer, and the rest of the test
    // relies on that.
    EXPECT_EQ(ids(esperar(online.listar(QStringLiteral("perro")))), QStringList({"a1", "a2"}));

    // An answer with an error status reaches the caller; nothing is searched locally.
    backend.on("GET", "/articulos", FakeResponse::json(500, Json::parse(R"({"message": "Server Error"})")));
    // A try block is used instead of EXPECT_THROW because the error's contents are checked too.
    // hasResponse() is what separates this case from a missing answer, which is the one that leads
    // to the local search.
    try {
        esperar(online.listar(QStringLiteral("perro")));
        ADD_FAILURE() << "no falló";
    } catch (const ApiError& e) {
        EXPECT_TRUE(e.hasResponse());
        EXPECT_EQ(e.status(), 500);
    }

    // So do an unreadable body and a malformed record.
    backend.on("GET", "/articulos", FakeResponse::bytes(200, "{no es json", "application/json"));
    // Without a search text the local copy would have given its five rows, so the exception also
    // shows that no fallback took place.
    EXPECT_THROW(esperar(online.listar(std::nullopt)), ApiError);
    backend.on("GET", "/articulos",
               FakeResponse::json(200, paginaDe({articuloJson("b1"), Json::parse(R"({"id": "b2"})")})));
    // One record is complete and the other has only an id. The whole page fails; the good record
    // is not returned alone.
    EXPECT_THROW(esperar(online.listar(std::nullopt)), FormatoInvalido);
}

TEST_F(ArticulosRepositoryTest, AnAnswerGivesTheBackendsPage) {
    sembrarCatalogo();
    backend.on("GET", "/articulos", FakeResponse::json(200, paginaDe({articuloJson("b1"), articuloJson("b2")})));
    const auto pagina = esperar(online.listar(QStringLiteral(" perro ")));
    // Two seeded rows also match "perro", yet only the backend's records appear: the two sources
    // are not merged.
    EXPECT_EQ(ids(pagina), QStringList({"b1", "b2"}));
    EXPECT_EQ(pagina.currentPage(), 2);
    EXPECT_EQ(pagina.lastPage(), 5);
    // The text goes to the backend with its spaces, exactly as the caller gave it. Only the local
    // search trims it.
    EXPECT_EQ(backend.lastRequest().queryValue("search"), " perro ");
}

TEST_F(ArticulosRepositoryTest, ARefusedLocalCopyReadsAsEmpty) {
    sembrarCatalogo();
    // Another business still has operations to send: the copy is not this business's.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert(kClaveNegocioLocal, "t-otro")));
    esperar(db->operacionesPendientes().insert(
        OperacionesPendientesCompanion::insert("crear_venta", "v-1", "{}", clock->nowLocal())));

    // The current business is t-1 while the copy is marked as t-otro. The refusal is not an error:
    // the caller gets an empty page 1 of 1, which looks the same as a search without matches.
    const auto rechazada = esperar(sinBackend.listar(QStringLiteral("perro")));
    EXPECT_TRUE(rechazada.data().isEmpty());
    EXPECT_EQ(rechazada.currentPage(), 1);
    EXPECT_EQ(rechazada.lastPage(), 1);
    // Counts through the table itself, bypassing the repository's ownership check, so it sees the
    // rows that the search above refused to show.
    EXPECT_EQ(esperar(db->localArticulos().count()), 5);  // nothing was removed

    // The business whose copy it is reads it.
    negocio = QStringLiteral("t-otro");
    // This is the same repository object as before. It picks up the new business because the id is
    // asked for again through the fixture's lambda.
    EXPECT_EQ(ids(esperar(sinBackend.listarOffline(QStringLiteral("perro")))), QStringList({"a1", "a2"}));
}

// A caller that shows only the first matches asks for that many; the others get every match. The backend's answer
// is its own page either way.
TEST_F(ArticulosRepositoryTest, TheLocalSearchIsLimitedOnlyWhenTheCallerAsks) {
    // 150 rows are more than the limit of 100 used below, so a limited and an unlimited search
    // must differ in size. The lambda captures by reference, which holds because the batch is
    // awaited within this same statement.
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 150; ++i)
            b.insert(db->localArticulos(),
                     LocalArticulosCompanion::insert(QStringLiteral("p%1").arg(i), QStringLiteral("Perro"), 1, 2));
    }));
    const auto todos = esperar(sinBackend.listar(QStringLiteral("perro")));
    ASSERT_EQ(todos.data().size(), 150);
    const auto primeros = esperar(sinBackend.listar(QStringLiteral("perro"), 100));
    ASSERT_EQ(primeros.data().size(), 100);
    // The limited result must be the start of the full one, not just any 100 matches. Since all
    // the rows share one description, this also needs an order among equal rows that is the same
    // from one search to the next.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(primeros.data()[i].id, todos.data()[i].id);
    EXPECT_EQ(esperar(sinBackend.listarOffline(QStringLiteral("perro"), 100)).data().size(), 100);
    EXPECT_EQ(esperar(sinBackend.listarOffline(std::nullopt, 100)).data().size(), 100);
    EXPECT_EQ(esperar(sinBackend.listarOffline(std::nullopt)).data().size(), 150);

    backend.on("GET", "/articulos", FakeResponse::json(200, paginaDe({articuloJson("b1")})));
    EXPECT_EQ(ids(esperar(online.listar(QStringLiteral("perro"), 100))), QStringList({"b1"}));
    // The whole query is compared, so the limit of 100 must not travel as a parameter. It applies
    // to the local search alone.
    EXPECT_EQ(backend.lastRequest().query, (QList<std::pair<QString, QString>>{{"search", "perro"}}));
}

TEST_F(ArticulosRepositoryTest, LocalRowsJudgeThePromotionAtTheTimeOfTheRead) {
    // The instant is taken once and the clock does not move during the test, so a promotion limit
    // equal to it is hit exactly.
    const QDateTime ahora = clock->nowLocal();
    auto conPromo = [&](const char* id, std::optional<QDateTime> desde, std::optional<QDateTime> hasta,
                        std::optional<qint64> promo = 800) {
        auto c = fila(id, "Promo");
        c.precioPromocional = promo;
        c.promocionDesde = desde;
        c.promocionHasta = hasta;
        return c;
    };
    insertar(conPromo("vigente", ahora.addDays(-1), ahora));  // both limits inclusive
    insertar(conPromo("desde-ahora", ahora, std::nullopt));
    // A missing date leaves that side open. With both missing, having a promotional price is
    // enough for the promotion to be in force.
    insertar(conPromo("sin-fechas", std::nullopt, std::nullopt));
    insertar(conPromo("futura", ahora.addDays(1), std::nullopt));
    insertar(conPromo("vencida", std::nullopt, ahora.addDays(-1)));
    // The dates cover the present moment but there is no promotional price, so the article counts
    // as not being on promotion and sells at its normal price.
    insertar(conPromo("sin-precio", ahora.addDays(-1), ahora.addDays(1), std::nullopt));

    const auto pagina = esperar(sinBackend.listarOffline(std::nullopt));
    ASSERT_EQ(pagina.data().size(), 6);
    for (const ArticuloModel& a : pagina.data()) {
        SCOPED_TRACE(a.id.toStdString());
        const bool enPromo = a.id == "vigente" || a.id == "desde-ahora" || a.id == "sin-fechas";
        EXPECT_EQ(a.promocionVigente, enPromo);
        // precio is the price that applies now, 800 on promotion and 1000 otherwise, while
        // precioVenta below stays at 1000 in both cases.
        EXPECT_EQ(a.precio, enPromo ? 800 : 1000);
        // The rows set neither a VAT rate nor a minimum stock. A record read from the local copy
        // then reports 21.0 for the first and no value for the second.
        EXPECT_DOUBLE_EQ(a.alicuotaIva, 21.0);
        EXPECT_EQ(a.stockMinimo, std::nullopt);
        EXPECT_EQ(a.precioVenta, 1000);
        EXPECT_EQ(a.precioCosto, 500);
    }
}

// A promotion's days run from 00:00 of the first to 23:59:59 of the last, Argentina time, whatever the machine's zone.
// The rows are stored as the pull stores them: the backend's days at midnight in UTC (21:00 of the day before in
// Argentina), or written without a zone. Judged when the row is read, not when it was pulled.
TEST_F(ArticulosRepositoryTest, APromotionHoldsFromItsFirstDayToTheEndOfItsLast) {
    struct Momento {
        const char* enArgentina;  // UTC-3
        bool enPromo;
    };
    // The 21:01 moments catch a comparison of raw instants. 21:01 on 9 March in Argentina is 00:01
    // UTC on the 10th, already past the stored start, yet the promotion has not begun. 21:01 on
    // the 19th is likewise past the stored end in UTC, yet the promotion still has more than a day
    // to run.
    const Momento momentos[] = {
        {"2025-03-09T21:01:00", false}, {"2025-03-10T23:59:00", true}, {"2025-03-11T00:00:00", true},
        {"2025-03-19T21:01:00", true},  {"2025-03-20T23:59:00", true}, {"2025-03-21T00:00:00", false},
    };
    const std::pair<const char*, const char*> formas[] = {
        {"2025-03-10T00:00:00.000000Z", "2025-03-20T00:00:00.000000Z"},
        {"2025-03-10", "2025-03-20"},
        {"2025-03-10 00:00:00", "2025-03-20 23:59:59"},
    };
    for (const char* zona : testing_support::kDosZonas) {
        // Declared inside the loop body so that it covers the whole pass: the conversion of the
        // dates, the storing and the reading all happen under the same zone.
        testing_support::ZonaDelProceso z(zona);
        // The pattern "%" matches every id, so this empties the table. The second zone inserts the
        // same three ids again, and they must not meet the rows of the first.
        esperar(db->localArticulos().deleteWhere(LocalArticulos::id.like(QStringLiteral("%"))));
        for (const auto& [desde, hasta] : formas) {
            // The start date's text doubles as the id. The three forms are written differently, so
            // the ids are distinct and the trace below names the form that failed.
            Json a = articuloJson(desde);
            a["precio_promocional"] = 800;
            a["promocion_desde"] = desde;
            a["promocion_hasta"] = hasta;
            // The row goes through the conversion used by the pull instead of fila(), so the way
            // the dates are stored is under test as well. It is inserted once per zone, and only
            // the clock changes afterwards.
            insertar(companionArticuloFromServerJson(a));
        }
        for (const Momento& m : momentos) {
            // The explicit -03:00 offset fixes the instant. Without it the text would be read in
            // the process's own zone and would mean a different moment in each pass.
            clock->set(
                QDateTime::fromString(QString::fromLatin1(m.enArgentina) + QStringLiteral("-03:00"), Qt::ISODate));
            const auto pagina = esperar(sinBackend.listarOffline(std::nullopt));
            ASSERT_EQ(pagina.data().size(), std::size(formas));
            for (const ArticuloModel& a : pagina.data()) {
                SCOPED_TRACE(std::string(zona) + " " + m.enArgentina + " " + a.id.toStdString());
                EXPECT_EQ(a.promocionVigente, m.enPromo);
                EXPECT_EQ(a.precio, m.enPromo ? 800 : 200);
            }
        }
    }
}

TEST_F(ArticulosRepositoryTest, ALocalRowKeepsItsColumns) {
    auto c = fila("a1", "Pipeta", "7790001", "P-1");
    c.marca = QStringLiteral("Frontline");
    c.rubro = QStringLiteral("Antiparasitarios");
    c.imagenUrl = QStringLiteral("https://img.example/p.png");
    c.stockActual = 4;
    insertar(c);
    // Found through the internal code, since "P-1" does not occur in the description, the barcode
    // or the brand.
    const auto pagina = esperar(sinBackend.listarOffline(QStringLiteral("P-1")));
    ASSERT_EQ(pagina.data().size(), 1);
    const ArticuloModel& a = pagina.data().first();
    EXPECT_EQ(a.descripcion, "Pipeta");
    EXPECT_EQ(a.codigoBarras, "7790001");
    EXPECT_EQ(a.marca, "Frontline");
    EXPECT_EQ(a.rubro, "Antiparasitarios");
    EXPECT_EQ(a.imagenUrl, "https://img.example/p.png");
    EXPECT_EQ(a.stockActual, 4);
    EXPECT_EQ(a.precioPromocional, std::nullopt);
    EXPECT_FALSE(a.promocionVigente);
}

// The catalogue page's list: the backend's page as it came; without an answer, every match's id in the search's order
// with the records of the first rows, the others read by id (one gone since reads as none).
TEST_F(ArticulosRepositoryTest, TheCataloguesListIsThePageOrTheLocalIds) {
    sembrarCatalogo();
    backend.on("GET", "/articulos", FakeResponse::json(200, paginaDe({articuloJson("b1"), articuloJson("b2")})));
    const ListaDeArticulos pagina = esperar(online.listarCatalogo(QStringLiteral("perro")));
    EXPECT_FALSE(pagina.esLocal());
    EXPECT_EQ(pagina.size(), 2);
    // The second record is b2, so the backend's order is kept.
    EXPECT_EQ(pagina.data()[1].id, "b2");

    const ListaDeArticulos todos = esperar(sinBackend.listarCatalogo(std::nullopt));
    ASSERT_TRUE(todos.esLocal());
    QStringList enOrden;
    for (qsizetype i = 0; i < todos.ids().size(); ++i) enOrden << todos.ids().at(i);
    QStringList registros;
    for (const ArticuloModel& a : todos.data()) registros << a.id;
    // data() must line up with ids() position by position: the record at index i belongs to the id
    // at index i.
    EXPECT_EQ(registros, enOrden);  // all five are among the first rows
    QStringList comoLaBusqueda;
    const auto busqueda = esperar(sinBackend.listarOffline(std::nullopt));
    for (const ArticuloModel& a : busqueda.data()) comoLaBusqueda << a.id;
    // The catalogue's ids and the plain offline search must agree on the order, not only on the
    // set of rows.
    EXPECT_EQ(enOrden, comoLaBusqueda);
    EXPECT_EQ(enOrden.size(), 5);

    const ListaDeArticulos perro = esperar(sinBackend.listarCatalogo(QStringLiteral("  perro ")));
    EXPECT_EQ(perro.size(), 2);
    // The row is removed after the search, so the list still holds an id whose record no longer
    // exists.
    esperar(db->localArticulos().deleteWhere(LocalArticulos::id.equals(QStringLiteral("a1"))));
    // The ids are asked for in the order a2, a1, and the answer follows that request. The missing
    // a1 leaves an empty slot instead of shortening the result, so a caller can pair ids and
    // records by index.
    const auto leidas = esperar(perro.leer({QStringLiteral("a2"), QStringLiteral("a1")}, {}));
    ASSERT_EQ(leidas.size(), 2);
    ASSERT_TRUE(leidas[0]);
    EXPECT_EQ(leidas[0]->codigoBarras, std::nullopt);
    EXPECT_EQ(leidas[0]->descripcion, "Collar reforzado");
    EXPECT_FALSE(leidas[1]);
}

// A local search whose caller stopped it gives nothing; the local copy and the writes around it are untouched.
TEST_F(ArticulosRepositoryTest, AStoppedCatalogueSearchGivesNothing) {
    sembrarCatalogo();
    std::stop_source parar;
    // The stop is requested before the search is created, so its token is already stopped on
    // arrival and the outcome does not depend on timing.
    parar.request_stop();
    auto busqueda = sinBackend.listarCatalogo(QStringLiteral("perro"), parar.get_token());
    auto venta = db->localVentas().insert(
        LocalVentasCompanion::insert("v-1", "efectivo", "X", 100, 0, 100, QDateTime::fromSecsSinceEpoch(1700000000)));
    // The sale's insert was issued before this wait. Stopping the search surfaces as
    // StoppedException, not as an empty list, and must not take the insert down with it.
    EXPECT_THROW(esperar(std::move(busqueda)), StoppedException);
    esperar(std::move(venta));
    EXPECT_EQ(esperar(db->localVentas().count()), 1);
    // A later search without a stopped token works normally on the same repository.
    EXPECT_EQ(esperar(sinBackend.listarCatalogo(QStringLiteral("perro"))).size(), 2);
}

// ---- Barcode lookup -------------------------------------------------------------------------------

TEST_F(ArticulosRepositoryTest, BarcodeLookup) {
    backend.on("GET", "/articulos/buscar-codigo/7790001", FakeResponse::json(200, [] {
                   Json j = Json::object();
                   j["origen"] = "comercio";
                   j["articulo"] = articuloJson("a1");
                   return j;
               }()));
    const auto propio = esperar(online.buscarPorCodigo("7790001"));
    ASSERT_TRUE(propio);
    // The origin "comercio" in the answer is what marks the result as one of the business's own
    // articles.
    EXPECT_TRUE(propio->esArticuloPropio());

    // Unknown code: the backend's 404 is a result.
    backend.on("GET", "/articulos/buscar-codigo/000",
               FakeResponse::json(404, Json::parse(R"({"message": "No encontrado"})")));
    EXPECT_EQ(esperar(online.buscarPorCodigo("000")), std::nullopt);

    // Any other failure reaches the caller, a missing answer included (there is no offline lookup).
    backend.on("GET", "/articulos/buscar-codigo/500", FakeResponse::json(500, Json::object()));
    EXPECT_THROW(esperar(online.buscarPorCodigo("500")), ApiError);
    try {
        esperar(sinBackend.buscarPorCodigo("7790001"));
        ADD_FAILURE() << "no falló";
    } catch (const ApiError& e) {
        // No response at all also ends in ApiError, so a caller has to look at hasResponse() to
        // tell this case from the 500 above.
        EXPECT_FALSE(e.hasResponse());
    }
    backend.on("GET", "/articulos/buscar-codigo/mal",
               FakeResponse::json(200, Json::parse(R"({"origen": "comercio"})")));
    // A 200 answer that names its origin but carries no article is malformed. It is not treated as
    // an unknown code.
    EXPECT_THROW(esperar(online.buscarPorCodigo("mal")), FormatoInvalido);
}

TEST_F(ArticulosRepositoryTest, CodesNoPathCanCarryAreNotFoundWithoutARequest) {
    backend.clearRequests();
    // In a URL path "." and ".." are dot segments that get resolved away, and an empty code leaves
    // nothing after the last slash. None of them could reach the backend as a code, so the result
    // is decided locally.
    for (const char* codigo : {".", "..", ""}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(esperar(online.buscarPorCodigo(codigo)), std::nullopt);
    }
    EXPECT_TRUE(backend.requests().isEmpty());
    // Dots inside a code are ordinary characters.
    backend.on("GET", "/articulos/buscar-codigo/.7.", FakeResponse::json(404, Json::object()));
    EXPECT_EQ(esperar(online.buscarPorCodigo(".7.")), std::nullopt);
    // The missing result alone would look the same as in the loop above. The count shows that this
    // time the backend was asked.
    EXPECT_EQ(backend.requests().size(), 1);
}

// ---- Other answers --------------------------------------------------------------------------------

TEST_F(ArticulosRepositoryTest, RecordsFromTheOtherAnswers) {
    backend.on("GET", "/articulos/a1", FakeResponse::json(200, articuloJson("a1")));
    EXPECT_EQ(esperar(online.ver("a1")).id, "a1");

    backend.on("POST", "/articulos", FakeResponse::json(201, articuloJson("nuevo")));
    EXPECT_EQ(esperar(online.crear(Json::parse(R"({"descripcion": "Collar"})"))).id, "nuevo");
    backend.on("PUT", "/articulos/a1", FakeResponse::json(200, articuloJson("a1")));
    EXPECT_EQ(esperar(online.actualizar("a1", Json::object())).id, "a1");

    backend.on("GET", "/articulos/a1/movimientos", FakeResponse::json(200, Json::parse(R"({"data": [
        {"id": "m2", "cantidad": 5, "motivo": "compra", "created_at": "2025-03-02T10:00:00Z"},
        {"id": "m1", "cantidad": -1, "motivo": "venta", "created_at": "2025-03-01T10:00:00Z"}]})")));
    const auto movimientos = esperar(online.movimientos("a1"));
    ASSERT_EQ(movimientos.size(), 2);
    // The movements come back in the backend's order, here the newest first.
    EXPECT_EQ(movimientos[0].id, "m2");
    EXPECT_EQ(movimientos[1].id, "m1");

    backend.on("POST", "/articulos/importar",
               FakeResponse::json(200, Json::parse(R"({"actualizados": 7, "no_encontrados": ["x1", "x2"]})")));
    EXPECT_EQ(esperar(online.importar("csv", "a.csv")), (ImportacionArticulosResultado{7, {"x1", "x2"}}));
    backend.on("POST", "/articulos/importar",
               FakeResponse::json(200, Json::parse(R"({"actualizados": 7, "no_encontrados": [1]})")));
    // A single entry that is not text makes the whole import result invalid, even though the count
    // of 7 could be read.
    EXPECT_THROW(esperar(online.importar("csv", "a.csv")), FormatoInvalido);

    backend.on("GET", "/articulos/exportar", FakeResponse::empty(200));
    // An empty body with status 200 is a valid export of zero bytes, not an error.
    EXPECT_TRUE(esperar(online.exportar()).isEmpty());
    backend.on("GET", "/articulos/exportar", FakeResponse::bytes(200, "a;b\n", "text/csv"));
    EXPECT_EQ(esperar(online.exportar()), QByteArray("a;b\n"));
}

TEST_F(ArticulosRepositoryTest, BulkPriceUpdateSendsNullsForAWholeCatalogueChange) {
    backend.on("POST", "/articulos/actualizar-precios-masivo",
               FakeResponse::json(200, Json::parse(R"({"actualizados": 120})")));
    EXPECT_EQ(esperar(online.actualizarPreciosMasivo("precio_venta", std::nullopt, std::nullopt, "porcentaje", -10)),
              120);
    // Comparing the dumped text pins the order of the keys and the number format as well as the
    // values. The absent brand and category must appear as explicit nulls, and -10 must stay a
    // whole number.
    EXPECT_EQ(backend.lastRequest().json().dump(),
              R"({"marca":null,"rubro":null,"campo":"precio_venta","tipo":"porcentaje","valor":-10})");

    esperar(online.actualizarPreciosMasivo("precio_costo", QStringLiteral("Nutrican"), QStringLiteral("Alimentos"),
                                           "monto", 50000));
    EXPECT_EQ(backend.lastRequest().json().dump(),
              R"({"marca":"Nutrican","rubro":"Alimentos","campo":"precio_costo","tipo":"monto","valor":50000})");
}

TEST_F(ArticulosRepositoryTest, WritesReachTheCallerAndAFormBodyMustBeAnObject) {
    backend.on("POST", "/articulos/a1/ajustar-stock",
               FakeResponse::json(422, Json::parse(R"({"message": "Stock insuficiente"})")));
    EXPECT_THROW(esperar(online.ajustarStock(IdDeAccion(), "a1", -99, "")), ApiError);

    // The refused stock adjustment above was recorded as a request. Clearing it lets the check at
    // the end count only the two calls that follow.
    backend.clearRequests();
    // An array and a plain string are valid JSON but not a form. Both are refused as caller errors
    // before any request goes out, which is why the exception is not an ApiError.
    EXPECT_THROW(esperar(online.crear(Json::array())), std::invalid_argument);
    EXPECT_THROW(esperar(online.actualizar("a1", Json("x"))), std::invalid_argument);
    EXPECT_TRUE(backend.requests().isEmpty());
}

}  // namespace
