// The sales repository against the fake backend, a sandboxed secure store, a local database in a temporary
// folder and a fixed clock: the body of a sale, which failures keep it offline, what the offline twin writes
// and queues (all of it or nothing), and the plain reads.
#include "repositories/ventas_repository.h"

#include "core/network/api_error.h"
#include "core/offline/database_exceptions.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using testing_support::SecureStoreSandbox;
using namespace std::chrono_literals;

namespace {

// Stored in the sandbox by SetUp, and expected back both in the request body and in the local sale
// row.
const QString kDevice = QStringLiteral("dev-1");
// With milliseconds, which the payload keeps and the local row (whole seconds) drops.
const QDateTime kAhora(QDate(2025, 1, 15), QTime(12, 0, 0, 123), Qt::UTC);

// The two prices differ by one so that using the wrong one shows up: with precioVenta the standard
// sale would add up to 2 x 1051 + 1000 = 3102 and not 3099.
ArticuloModel articulo(const char* id, qint64 precio) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = id;
    a.precioVenta = precio + 1;  // the price in effect is what is charged
    a.precio = precio;
    return a;
}

// A small sale answer that the client can read. Tests add or erase single keys to build their
// variants, and the id is a parameter so that it can match the sale that was sent.
Json ventaDelBackend(const char* id = "v-1") {
    Json v = Json::parse(R"({"numero": 15, "total": 2000, "forma_pago": "efectivo", "tipo_comprobante": "X"})");
    v["id"] = id;
    return v;
}

// Text that is not a UUID parses to a null one, so the null check must accompany the version
// check. Version 4 is the random kind.
bool esUuidAleatorio(const QString& texto) {
    const QUuid uuid = QUuid::fromString(texto);
    return !uuid.isNull() && uuid.version() == QUuid::Random;
}

// Holds everything a sale touches: backend, secure store, database, clock and current business.
// Member order matters, because repo is built last from the members above it. Destruction runs the
// other way, so the repository and the database handle go before the temporary folder is removed.
class VentasRepositoryTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the repository already exists when the device id is
    // written. The expected "dev-1" therefore depends on the id being read when a sale is made,
    // not at construction.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, kDevice));
    }

    // Builds a repository over the same store, database and clock, with its own client options.
    // The business comes through a callback that reads the fixture's field at call time, so a test
    // can change negocio without building a new repository.
    VentasRepository nuevoRepo(ApiClientOptions opciones = {}) {
        return VentasRepository(
            VentasApiService(std::make_shared<ApiClient>(backend.baseUrl(), opciones)), sandbox.service(), db,
            [this] { return negocio; }, clock);
    }
    // The connection is cut without an answer, the condition that sends a sale down the offline
    // path.
    void sinRespuesta() { backend.on("POST", "/ventas", FakeResponse::drop()); }
    // The discount is a whole percentage: 10 means 10 %.
    void clienteLocal(const char* id, qint64 porcentaje) {
        auto fila = LocalClientesCompanion::insert(id, "Cliente");
        fila.porcentajeDescuento = porcentaje;
        esperar(db->localClientes().insert(fila));
    }

    // This and the next two helpers query the tables afresh on each call, so they show what is
    // stored at that moment, not what a sale returned.
    QList<LocalVenta> ventas() { return esperar(db->localVentas().select()); }
    QList<LocalVentaItem> items() { return esperar(db->localVentaItems().select()); }
    QList<OperacionesPendiente> cola() { return esperar(db->operacionesPendientes().select()); }
    // Parses the stored text of the i-th queued operation. The operation must exist. Key order
    // survives the parsing, which the test on the payload's keys relies on.
    Json payload(int i = 0) { return Json::parse(cola().at(i).payload.toStdString()); }

    // A sale of 2 x 1050 and 1 x 999 (3099 cents).
    NuevaVenta venta(std::optional<QString> id = QStringLiteral("v-local")) {
        // The base sale has no customer, invoice or payment order. Passing std::nullopt as the
        // argument also leaves it without an id, which is different from omitting the argument.
        return {.clienteId = std::nullopt,
                .facturar = false,
                .formaPago = "efectivo",
                .ventaId = std::move(id),
                .items = {CartItem{articulo("a-1", 1050), 2}, CartItem{articulo("a-2", 999), 1}},
                .mpOrderId = std::nullopt};
    }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    FakeClock clock{kAhora};
    // Read through the repository's callback on use. Changing it in the middle of a test acts as a
    // switch of business.
    std::optional<QString> negocio = QStringLiteral("t-1");
    VentasRepository repo = nuevoRepo();
};

// ---- Online ---------------------------------------------------------------------------------------

TEST_F(VentasRepositoryTest, TheBodyCarriesTheSaleWithoutAmountsInItsKeyOrder) {
    backend.on("POST", "/ventas", FakeResponse::json(201, ventaDelBackend("v-9")));
    struct Caso {
        NuevaVenta venta;
        const char* cuerpo;
    };
    // Fills in each optional field, so that the first body shows where every one of them goes.
    NuevaVenta completa = venta("v-9");
    completa.facturar = true;
    completa.formaPago = "tarjeta";
    completa.clienteId = QStringLiteral("c-1");
    completa.mpOrderId = QStringLiteral("ORD-7");
    // The opposite case: without id, customer and payment order, those keys must be absent from
    // the body, not sent as null.
    NuevaVenta minima = venta(std::nullopt);
    minima.items = {CartItem{articulo("a-1", 1050), 3}};
    const std::vector<Caso> casos = {
        {completa,
         R"({"id":"v-9","tipo_comprobante":"F","forma_pago":"tarjeta","device_id":"dev-1","cliente_id":"c-1",)"
         R"("mp_order_id":"ORD-7","items":[{"articulo_id":"a-1","cantidad":2},{"articulo_id":"a-2","cantidad":1}]})"},
        {minima,
         R"({"tipo_comprobante":"X","forma_pago":"efectivo","device_id":"dev-1","items":[{"articulo_id":"a-1","cantidad":3}]})"},
    };
    for (const Caso& caso : casos) {
        // The same registered answer serves both cases, so the minimal sale, sent without an id,
        // comes back with the id the backend gave: v-9.
        const VentaModel registrada = esperar(repo.crear(caso.venta));
        EXPECT_EQ(registrada.id, "v-9");
        EXPECT_EQ(registrada.numero, 15);
        EXPECT_FALSE(registrada.pendienteSync);
        // Compared as bytes and not as parsed JSON, so a change in key order or a stray amount
        // fails here. "facturar" appears as "F" or "X" in tipo_comprobante.
        EXPECT_EQ(backend.lastRequest().body, QByteArray(caso.cuerpo));
    }
    // A sale the backend accepted leaves no local row and nothing queued.
    EXPECT_TRUE(ventas().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

TEST_F(VentasRepositoryTest, AnAnswerWithAnErrorOrUnreadableReachesTheCallerAndNothingIsStored) {
    // A status of 201 with a required key missing: the sale may well exist on the backend, but its
    // record cannot be read.
    Json sinTipo = ventaDelBackend();
    sinTipo.erase("tipo_comprobante");
    // In all of these the backend did answer, so none may fall back to offline storage, not even
    // the 500 or the broken JSON. Queueing a refused sale would show it as kept when it was
    // rejected.
    const std::vector<std::pair<const char*, FakeResponse>> casos = {
        {"422", FakeResponse::json(422, Json{{"message", "Stock insuficiente"}})},
        {"500", FakeResponse::json(500, Json{{"message", "boom"}})},
        {"sin tipo_comprobante", FakeResponse::json(201, sinTipo)},
        {"una lista", FakeResponse::json(201, Json::array())},
        {"JSON roto", FakeResponse::text(201, "{", "application/json")},
    };
    for (const auto& [nombre, respuesta] : casos) {
        backend.on("POST", "/ventas", respuesta);
        try {
            esperar(repo.crear(venta()));
            ADD_FAILURE() << nombre << ": se esperaba un error";
        } catch (const ApiError& e) {
            // An ApiError must carry the response, which proves it was not taken for a lost
            // connection. FormatoInvalido is accepted as well, for answers that arrive but cannot
            // be read.
            EXPECT_TRUE(e.hasResponse()) << nombre;
        } catch (const FormatoInvalido&) {
        }
    }
    EXPECT_TRUE(ventas().isEmpty());
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

// ---- Offline --------------------------------------------------------------------------------------

TEST_F(VentasRepositoryTest, WithoutAnAnswerTheSaleItsLinesAndItsOperationAreStoredAndItComesBackPending) {
    sinRespuesta();
    // The discount comes from this local row, since there is no backend to ask: 10 % of 3099 is
    // 309.9, rounded to 310.
    clienteLocal("c-1", 10);
    NuevaVenta v = venta("v-local");
    v.clienteId = QStringLiteral("c-1");
    v.facturar = true;
    v.mpOrderId = QStringLiteral("ORD-7");
    const VentaModel guardada = esperar(repo.crear(v));

    // 3099 - round(309.9) = 2789.
    VentaModel esperada;
    // The whole record is compared, so the fields not assigned here must keep their defaults. One
    // of them is numero, which an offline sale does not have yet.
    esperada.id = "v-local";
    esperada.total = 2789;
    esperada.formaPago = "efectivo";
    esperada.estado = "completada";
    // The returned sale keeps the milliseconds of the clock and is given in local time, unlike the
    // stored row.
    esperada.createdAt = kAhora.toLocalTime();
    esperada.subtotal = 3099;
    esperada.descuento = 310;
    esperada.pendienteSync = true;
    EXPECT_EQ(guardada, esperada);
    EXPECT_EQ(guardada.numero, std::nullopt);

    // The 123 milliseconds are cut off here, giving the whole second expected in both the sale row
    // and the queued operation.
    const QDateTime segundo = QDateTime::fromSecsSinceEpoch(kAhora.toSecsSinceEpoch());
    // The row says "X" although the sale asked for an invoice, while the queued request below
    // keeps "F". The final true marks the row as pending.
    const LocalVenta fila{"v-local", std::nullopt, QStringLiteral("c-1"), "efectivo", "X", 3099, 310, 2789, kDevice,
                          segundo,   true};
    EXPECT_EQ(ventas(), QList<LocalVenta>{fila});

    const auto lineas = items();
    ASSERT_EQ(lineas.size(), 2);
    // Line ids are generated locally, so the test can check just their kind and that they differ;
    // the link to the sale is the fixed part.
    EXPECT_NE(lineas[0].id, lineas[1].id);
    for (const auto& l : lineas) {
        EXPECT_TRUE(esUuidAleatorio(l.id)) << l.id.toStdString();
        EXPECT_EQ(l.ventaId, "v-local");
    }
    // Lines hold undiscounted amounts: 2 x 1050 = 2100 here and 1 x 999 in the next, adding up to
    // the sale's subtotal of 3099. The discount of 310 lives on the sale alone.
    EXPECT_EQ((std::vector<qint64>{lineas[0].cantidad, lineas[0].precioUnitario, lineas[0].subtotal}),
              (std::vector<qint64>{2, 1050, 2100}));
    EXPECT_EQ(lineas[0].articuloId, "a-1");
    EXPECT_EQ((std::vector<qint64>{lineas[1].cantidad, lineas[1].precioUnitario, lineas[1].subtotal}),
              (std::vector<qint64>{1, 999, 999}));

    const auto operaciones = cola();
    // One operation covers the sale and both of its lines. Its entidadLocalId ties it to the local
    // row.
    ASSERT_EQ(operaciones.size(), 1);
    EXPECT_EQ(operaciones[0].tipoOperacion, TipoOperacionOffline::crearVenta);
    EXPECT_EQ(operaciones[0].entidadLocalId, "v-local");
    EXPECT_EQ(operaciones[0].ocurridaEn, segundo);
    // The online body unchanged ("F" included: the invoice is still asked for), plus the moment in UTC.
    EXPECT_EQ(operaciones[0].payload,
              QStringLiteral(R"({"id":"v-local","tipo_comprobante":"F","forma_pago":"efectivo","device_id":"dev-1",)"
                             R"("cliente_id":"c-1","mp_order_id":"ORD-7","items":[{"articulo_id":"a-1","cantidad":2},)"
                             R"({"articulo_id":"a-2","cantidad":1}],"ocurrida_en":"2025-01-15T12:00:00.123Z"})"));
}

TEST_F(VentasRepositoryTest, WithoutASaleIdTheOfflineSaleGetsANewOneAddedAtTheEndOfThePayload) {
    sinRespuesta();
    // The id has to be created on the device, because no backend answer supplies one. Returned
    // sale, stored row and queued operation must all agree on it.
    const VentaModel guardada = esperar(repo.crear(venta(std::nullopt)));
    EXPECT_TRUE(esUuidAleatorio(guardada.id)) << guardada.id.toStdString();
    EXPECT_EQ(ventas().at(0).id, guardada.id);
    EXPECT_EQ(cola().at(0).entidadLocalId, guardada.id);
    const Json p = payload();
    QStringList claves;
    // Collects the keys in stored order. With a given id the payload starts with "id"; with a
    // generated one the key comes after "items", since it is added to a body already built.
    for (const auto& [clave, _] : p.items()) claves << QString::fromStdString(clave);
    EXPECT_EQ(claves, QStringList({"tipo_comprobante", "forma_pago", "device_id", "items", "id", "ocurrida_en"}));
    // If the payload carried a different id, the replayed request would create a sale that the
    // local row could not be matched to.
    EXPECT_EQ(p["id"], guardada.id.toStdString());
}

TEST_F(VentasRepositoryTest, TheOfflineDiscountIsTheLocalCustomersRoundedHalfAwayFromZeroAndTheTotalIsClamped) {
    sinRespuesta();
    clienteLocal("c-10", 10);
    clienteLocal("c-150", 150);
    struct Caso {
        std::optional<QString> cliente;
        qint64 precio;
        qint64 descuento;
        qint64 total;
    };
    // The last case in numbers: 150 % of 1005 is 1507.5, rounded to 1508, and 1005 - 1508 = -503
    // is raised to 0. The third: 10 % of 1005 is 100.5, rounded to 101, leaving 904.
    const std::vector<Caso> casos = {
        {std::nullopt, 1005, 0, 1005},               // final consumer: no lookup
        {QStringLiteral("c-nuevo"), 1005, 0, 1005},  // not stored locally
        {QStringLiteral("c-10"), 1005, 101, 904},    // 100.5 rounds away from zero
        {QStringLiteral("c-10"), 1004, 100, 904},    // 100.4 rounds down
        {QStringLiteral("c-150"), 1005, 1508, 0},    // above 100 %: the discount stays, the total stops at 0
    };
    // Serves twice: it gives each sale its own id, v-1 to v-5, and n - 1 is the position of that
    // sale's operation in the queue.
    int n = 0;
    for (const Caso& caso : casos) {
        NuevaVenta v = venta(QStringLiteral("v-%1").arg(++n));
        v.clienteId = caso.cliente;
        v.items = {CartItem{articulo("a-1", caso.precio), 1}};
        const VentaModel guardada = esperar(repo.crear(v));
        EXPECT_EQ(guardada.descuento, caso.descuento) << n;
        EXPECT_EQ(guardada.total, caso.total) << n;
        // Filtered by id because the sales of earlier cases stay in the same database.
        const auto filas = esperar(db->localVentas().select({.where = LocalVentas::id.equals(guardada.id)}));
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0].subtotal, caso.precio) << n;
        EXPECT_EQ(filas[0].descuento, caso.descuento) << n;
        EXPECT_EQ(filas[0].total, caso.total) << n;
        // The replayed request carries no amounts, whatever was computed here.
        const Json p = payload(n - 1);
        // Operations pile up in one queue, so case 1 reads position 0, case 2 position 1, and so
        // on.
        EXPECT_FALSE(p.contains("total") || p.contains("subtotal") || p.contains("descuento")) << p.dump();
    }
}

TEST_F(VentasRepositoryTest, AReceiveTimeoutKeepsTheSaleOfflineWithTheSameId) {
    // The receive timeout runs out once the backend holds the request, on a clock of the test's own.
    FakeTimerSource timers;
    // A second repository over the fixture's database, so the usual helpers see what it stores.
    // The long connection limit leaves the 50 ms receive limit as the one that can expire.
    VentasRepository impaciente = nuevoRepo({.connectTimeout = 5s, .receiveTimeout = 50ms, .timers = &timers});
    // The backend takes the request and never answers it, unlike a drop, where the connection is
    // cut.
    backend.on("POST", "/ventas", FakeResponse::hang());
    // Started but not waited for: the test still has to move the clock while the call is in
    // progress.
    auto tarea = impaciente.crear(venta("v-lenta"));
    // Time must not move until the request has arrived; otherwise the test could end before the
    // receive wait it is about.
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", "/ventas").isEmpty(); }));
    // Lets the events already queued on the client's side run before the fake time jumps.
    procesarEventos();
    timers.avanzar(50ms);
    ASSERT_TRUE(esperarHasta([&] { return tarea.isReady(); }));
    // The task is moved in once it is ready, so this just collects the result and cannot hang on
    // the silent backend.
    const VentaModel guardada = esperar(std::move(tarea));
    EXPECT_TRUE(guardada.pendienteSync);
    // The timeout leads straight to offline storage, with no second attempt from this call.
    EXPECT_EQ(backend.requestsTo("POST", "/ventas").size(), 1);
    // Keeping the id matters most here: the backend did receive the request and might have
    // registered the sale, so a replay under a new id could count it twice.
    EXPECT_EQ(payload()["id"], "v-lenta");
    EXPECT_EQ(ventas().at(0).id, "v-lenta");
}

// ---- The offline write is one transaction ------------------------------------------------------------

TEST_F(VentasRepositoryTest, AFailingLineLeavesNoSaleAndNoOperationSoTheSameIdCanBeKeptLater) {
    sinRespuesta();
    // The trigger makes any insert into the lines table fail while the other tables keep working,
    // so the failure falls inside the group of offline writes.
    esperar(db->customStatement(QStringLiteral("CREATE TRIGGER sin_lineas BEFORE INSERT ON local_venta_items BEGIN "
                                               "SELECT RAISE(ABORT, 'disco lleno'); END"),
                                {}, {}));
    EXPECT_THROW(esperar(repo.crear(venta("v-1"))), DatabaseException);
    // All three tables must be empty. A sale without lines, or an operation with no local sale,
    // would mean the writes were not undone together.
    EXPECT_TRUE(ventas().isEmpty());
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(cola().isEmpty());

    esperar(db->customStatement(QStringLiteral("DROP TRIGGER sin_lineas"), {}, {}));
    // The same id works once the trigger is gone. Had the first attempt left its sale row behind,
    // this one would fail as a duplicate.
    EXPECT_TRUE(esperar(repo.crear(venta("v-1"))).pendienteSync);
    EXPECT_EQ(ventas().size(), 1);
    EXPECT_EQ(items().size(), 2);
    EXPECT_EQ(cola().size(), 1);
}

TEST_F(VentasRepositoryTest, ASaleIdAlreadyStoredLocallyFailsWithoutWritingAnything) {
    sinRespuesta();
    esperar(repo.crear(venta("v-1")));
    NuevaVenta otra = venta("v-1");
    // A different cart makes partial writes visible: one extra line would give 3 rows and a
    // replacement would give 1, while the expected count stays at 2.
    otra.items = {CartItem{articulo("a-9", 5), 1}};
    EXPECT_THROW(esperar(repo.crear(otra)), DatabaseException);
    EXPECT_EQ(ventas().size(), 1);
    EXPECT_EQ(items().size(), 2);
    // The first sale's operation stays alone in the queue; a second one would replay a sale that
    // was refused locally.
    EXPECT_EQ(cola().size(), 1);
}

TEST_F(VentasRepositoryTest, ALocalCopyHeldForAnotherBusinessWithPendingWorkRefusesTheOfflineSale) {
    sinRespuesta();
    negocio = QStringLiteral("t-otro");
    // Leaves one pending sale belonging to the other business. The refusal depends on this unsent
    // work.
    esperar(repo.crear(venta("v-otro")));
    negocio = QStringLiteral("t-1");
    // The refusal surfaces as its own exception type, distinct from the database errors of the two
    // previous tests.
    EXPECT_THROW(esperar(repo.crear(venta("v-1"))), OtroNegocioPendiente);
    // Still the other business's sale and its operation, neither cleared nor mixed with the new
    // one.
    EXPECT_EQ(ventas().size(), 1);
    EXPECT_EQ(cola().size(), 1);
}

// ---- Reads and voiding ------------------------------------------------------------------------------

TEST_F(VentasRepositoryTest, ReadsAskForWhatTheyNameAndHaveNoFallback) {
    // The page envelope around the two sales. The total of 30 is larger than the rows given, as on
    // a real first page of two.
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 2, "total": 30})");
    pagina["data"] = Json::array({ventaDelBackend("v-1"), ventaDelBackend("v-2")});
    backend.on("GET", "/ventas", FakeResponse::json(200, pagina));
    EXPECT_EQ(esperar(repo.listar(QStringLiteral("anulada"))).data().size(), 2);
    // The registered route matches whatever the query is. The state goes first when given, and
    // without it the key is left out and not sent empty.
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/ventas?estado=anulada&page=1");
    EXPECT_EQ(esperar(repo.listar(std::nullopt)).lastPage(), 2);
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/ventas?page=1");

    backend.on("GET", "/ventas/v-7", FakeResponse::json(200, ventaDelBackend("v-7")));
    EXPECT_EQ(esperar(repo.ver("v-7")).id, "v-7");

    // Voiding answers with the full sale again, and estaAnulada() follows from its "estado".
    Json anulada = ventaDelBackend("v-7");
    anulada["estado"] = "anulada";
    backend.on("POST", "/ventas/v-7/anular", FakeResponse::json(200, anulada));
    EXPECT_TRUE(esperar(repo.anular("v-7", "Cliente arrepentido")).estaAnulada());
    // The body holds the reason alone; the sale is identified by the path.
    EXPECT_EQ(backend.lastRequest().json(), (Json{{"motivo", "Cliente arrepentido"}}));

    backend.on("GET", "/ventas/estadisticas-mensuales",
               FakeResponse::json(200, Json::parse(R"({"meses": [{"anio": 2025, "mes": 2, "total": 9, "cantidad": 1},
                                                                  {"anio": 2025, "mes": 1, "total": 8, "cantidad": 1}]})")));
    const auto meses = esperar(repo.estadisticasMensuales());
    ASSERT_EQ(meses.size(), 2);
    EXPECT_EQ(meses[0].mes, 2);  // in the order received

    backend.on("GET", "/ventas/productos-mas-vendidos",
               FakeResponse::json(200, Json::parse(R"({"productos": [{"articulo_id": "a", "descripcion": "Collar",
                                                                      "cantidad_vendida": 3, "total_vendido": 300}]})")));
    EXPECT_EQ(esperar(repo.productosMasVendidos("anio")).at(0).descripcion, "Collar");
    // The period is passed on as given, in the query.
    EXPECT_EQ(backend.lastRequest().queryValue("periodo"), QStringLiteral("anio"));
    // An answer without the list is an error and not an empty ranking, so a broken reply cannot
    // pass for "nothing sold".
    backend.on("GET", "/ventas/productos-mas-vendidos", FakeResponse::json(200, Json::object()));
    EXPECT_THROW(esperar(repo.productosMasVendidos("mes")), FormatoInvalido);  // "productos" is required

    // The same dropped connection that would keep a new sale offline is a plain failure for a
    // read.
    backend.on("GET", "/ventas/estadisticas", FakeResponse::drop());
    try {
        esperar(repo.estadisticas());
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_FALSE(e.hasResponse());
    }
    backend.on("POST", "/ventas/v-7/anular", FakeResponse::drop());
    // Voiding is a write, yet it is not queued when the backend is unreachable. The empty tables
    // checked below confirm it.
    EXPECT_THROW(esperar(repo.anular("v-7", "x")), ApiError);
    EXPECT_TRUE(ventas().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

}  // namespace
