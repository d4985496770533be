// The holder of this device's open register over the real providers, the fake backend, a sandboxed secure
// store and a local database in a temporary folder: the states it goes through, which failures reach the
// caller, and that a late reload never overwrites a newer state.
#include "controllers/caja_controller.h"

#include "core/network/api_error.h"
#include "core/offline/app_database_provider.h"
#include "providers/base/api_client_provider.h"
#include "providers/caja_providers.h"
#include "sesion/auth_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::SecureStoreSandbox;
using namespace std::chrono_literals;

namespace {

using Estado = AsyncValue<std::optional<CajaModel>>;

// All but the history test begin with cargado, which programs the answer to GET /caja/actual,
// subscribes to the provider, waits for the first load to end and empties the log. From then on
// the log holds just the states set by the operation under test, written as short texts by
// describir. The count of reads of /caja/actual tells whether that operation reloaded. Programming
// a route again replaces its answer, which is how a test changes the server between two steps.
Json caja(const char* id, const char* estado = "abierta") {
    Json c = Json::object();
    c["id"] = id;
    c["monto_inicial"] = 100000;
    c["estado"] = estado;
    return c;
}

// Loading and error are ruled out before value() is read, so the optional is looked at only in a
// state that has one. A register c-1 still waiting to be sent gives "caja:c-1(pendiente)"; the
// same one without the flag gives "caja:c-1".
QString describir(const Estado& v) {
    if (v.isLoading()) return QStringLiteral("cargando");
    if (v.hasError()) return QStringLiteral("error");
    const auto& c = v.value();
    if (!c) return QStringLiteral("ninguna");
    return QStringLiteral("caja:") + c->id + (c->pendienteSync ? QStringLiteral("(pendiente)") : QString());
}

class CajaControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The container exists by now but no provider has been read, so the device id is in the
        // store before the first load begins.
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
    }

    CajaController& controller() { return c.read(cajaControllerProvider.notifier()); }
    const Estado& estado() { return c.read(cajaControllerProvider); }
    // Counts from the start of the test, first load included, so tests compare it with a count
    // taken just before the operation.
    qsizetype lecturas() const { return backend.requestsTo("GET", "/caja/actual").size(); }

    // Loaded with `actual` answering GET "/caja/actual"; the log starts empty.
    void cargado(FakeResponse actual) {
        // Programmed before the subscription, since the load that follows needs its answer ready.
        backend.on("GET", "/caja/actual", std::move(actual));
        // Kept in a member so that the listener stays active for the rest of the test, not just
        // for this call.
        sub = c.listen(cajaControllerProvider, [this](const Estado& v) { log << describir(v); });
        ASSERT_TRUE(esperarHasta([this] { return !estado().isLoading(); }));
        log.clear();
    }

    // The backend, the store and the folder come before the container because its overrides use
    // them. Members are destroyed in reverse order, so the container goes while all three still
    // exist.
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    // Without automatic retries a failed read stays an error, and the exact logs and read counts
    // below hold.
    ProviderContainer c{
        ProviderContainerOptions{.retries = false},
        {apiClientProvider.overrideWith([url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
         appDatabaseProvider.overrideWith([carpeta = dir.path()](Ref&) {
             // The folder belongs to the fixture, which is new for each test, so no register saved
             // locally passes from one test to the next.
             return std::make_shared<AppDatabase>(DatabaseConnection::inFolder(carpeta));
         }),
         secureStorageServiceProvider.overrideWithValue(sandbox.service())}};
    ProviderSubscription sub;
    QStringList log;
};

TEST_F(CajaControllerTest, A404OnTheFirstLoadHoldsNoRegister) {
    cargado(FakeResponse::json(404, Json{{"message", "No hay caja abierta"}}));
    EXPECT_FALSE(estado().hasError());
    EXPECT_EQ(estado().value(), std::nullopt);
}

TEST_F(CajaControllerTest, OpeningHoldsTheNewRegisterThenReloads) {
    cargado(FakeResponse::json(404, Json::object()));
    backend.on("POST", "/caja/abrir", FakeResponse::json(201, caja("c-nueva")));
    // Replaced after the first load, with an id other than the one the POST gives, so the log
    // shows which answer each state came from.
    backend.on("GET", "/caja/actual", FakeResponse::json(200, caja("c-actual")));
    esperar(controller().abrir(100000));
    EXPECT_EQ(log, QStringList({"caja:c-nueva", "cargando", "caja:c-actual"}));
}

TEST_F(CajaControllerTest, AFailedOpenOrCloseReachesTheCallerAndKeepsTheState) {
    cargado(FakeResponse::json(200, caja("c-1")));
    // One prefix covers both /caja/abrir and /caja/cerrar. A 422 is an answer, so opening throws
    // here, whereas the dropped connection in the offline test lets it succeed.
    backend.onPrefix("POST", "/caja", FakeResponse::json(422, Json{{"message", "No se puede"}}));
    const auto antes = lecturas();
    EXPECT_THROW(esperar(controller().abrir(100)), ApiError);
    EXPECT_THROW(esperar(controller().cerrar(100)), ApiError);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(describir(estado()), "caja:c-1");
    EXPECT_EQ(lecturas(), antes);
}

TEST_F(CajaControllerTest, AMovementReloadsAndAFailedOneDoesNot) {
    cargado(FakeResponse::json(200, caja("c-1")));
    backend.on("POST", "/caja/movimiento",
               FakeResponse::json(201, Json::parse(R"({"id": "m-1", "tipo": "ingreso", "monto": 5})")));
    esperar(controller().registrarMovimiento(5, "", CajaMovimientoModel::kTipoIngreso));
    // The id is the same before and after; the "cargando" in between is what shows the reload.
    EXPECT_EQ(log, QStringList({"cargando", "caja:c-1"}));

    log.clear();
    const auto antes = lecturas();
    backend.on("POST", "/caja/movimiento", FakeResponse::json(500, Json::object()));
    EXPECT_THROW(esperar(controller().registrarMovimiento(5, "", CajaMovimientoModel::kTipoIngreso)), ApiError);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(lecturas(), antes);
}

TEST_F(CajaControllerTest, ClosingHoldsNoRegisterWithoutReloadingAndGivesTheClosedOne) {
    cargado(FakeResponse::json(200, caja("c-1")));
    // GET /caja/actual still answers with c-1 open, so a reload after the close would bring the
    // register back and show in the log.
    backend.on("POST", "/caja/cerrar", FakeResponse::json(200, caja("c-1", "cerrada")));
    const auto antes = lecturas();
    const CajaModel cerrada = esperar(controller().cerrar(90000));
    EXPECT_EQ(cerrada.estado, "cerrada");
    EXPECT_EQ(log, QStringList({"ninguna"}));
    EXPECT_EQ(lecturas(), antes);
}

TEST_F(CajaControllerTest, ARefreshThatFailsBecomesTheErrorStateWithoutThrowing) {
    cargado(FakeResponse::json(200, caja("c-1")));
    backend.on("GET", "/caja/actual", FakeResponse::json(500, Json::object()));
    // esperar rethrows what a task throws, as the failed operations above show, so getting past
    // this line proves that refresh kept the failure to the state.
    esperar(controller().refresh());
    EXPECT_EQ(log, QStringList({"cargando", "error"}));
    EXPECT_FALSE(estado().hasValue());  // loading carried no previous value
}

TEST_F(CajaControllerTest, OnlyTheNewestStateLandsWhenAReloadIsOvertaken) {
    cargado(FakeResponse::json(404, Json::object()));
    // The first reload is answered late, after the second (or a close) has set the state.
    int pedidos = 0;
    // Only the request that brings the counter to 1 is delayed; later ones are answered at once.
    backend.on("GET", "/caja/actual", [&pedidos](const FakeRequest&) {
        return ++pedidos == 1 ? FakeResponse::json(200, caja("vieja")).withDelay(200ms)
                              : FakeResponse::json(200, caja("nueva"));
    });
    auto lenta = controller().refresh();
    // The slow request must have reached the backend before the second refresh starts; otherwise
    // the second could be counted first and take the delayed answer.
    ASSERT_TRUE(esperarHasta([&] { return pedidos == 1; }));
    esperar(controller().refresh());
    // Waits for the late answer too, as checking earlier would pass without it having had its
    // chance to overwrite the state.
    esperar(std::move(lenta));
    EXPECT_EQ(describir(estado()), "caja:nueva");

    // Back to 0, so the next refresh is again the slow one, this time overtaken by a close.
    pedidos = 0;
    backend.on("POST", "/caja/cerrar", FakeResponse::json(200, caja("nueva", "cerrada")));
    auto otra = controller().refresh();
    ASSERT_TRUE(esperarHasta([&] { return pedidos == 1; }));
    esperar(controller().cerrar(100));
    esperar(std::move(otra));
    // The late answer carried an open register, "vieja", and must not undo the close.
    EXPECT_EQ(estado().value(), std::nullopt);
}

TEST_F(CajaControllerTest, WithoutAnAnswerTheRegisterOpenedOfflineIsHeldPending) {
    cargado(FakeResponse::json(404, Json::object()));
    backend.onPrefix("", "/caja", FakeResponse::drop());
    esperar(controller().abrir(5000));
    // Stops the test on any other size, because the lines below index the log up to 2.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith("(pendiente)"));
    EXPECT_EQ(log[1], "cargando");
    EXPECT_EQ(log[2], log[0]);  // the reload found it in the local copy
}

// A movement that failed keeps its id for the retry of the same movement, also across a reload that failed; once a
// reload has landed the register, the same movement again is another one, with a new id.
TEST_F(CajaControllerTest, AFailedMovementKeepsItsIdUntilTheRegisterIsReadAgain) {
    cargado(FakeResponse::json(200, caja("c-1")));
    backend.on("POST", "/caja/movimiento", FakeResponse::json(500, Json::object()));
    // Sends the same movement, expects it to fail and returns the id found in the body of the
    // latest request. It works only while the route answers with a failure.
    const auto mover = [&] {
        EXPECT_THROW(esperar(controller().registrarMovimiento(5, "Cambio", CajaMovimientoModel::kTipoIngreso)),
                     ApiError);
        return QString::fromStdString(
            backend.requestsTo("POST", "/caja/movimiento").last().json()["id"].get<std::string>());
    };
    const QString primero = mover();
    // Without this, two empty ids would pass as the same id.
    EXPECT_FALSE(primero.isEmpty());
    EXPECT_EQ(mover(), primero);

    backend.on("GET", "/caja/actual", FakeResponse::json(500, Json{{"message", "Error"}}));
    esperar(controller().refresh());
    ASSERT_TRUE(estado().hasError());
    // The failed reload left an error state, yet the id is still the first one: only a reload that
    // succeeds releases it.
    EXPECT_EQ(mover(), primero);

    backend.on("GET", "/caja/actual", FakeResponse::json(200, caja("c-1")));
    esperar(controller().refresh());
    ASSERT_EQ(describir(estado()), "caja:c-1");
    const QString otro = mover();
    EXPECT_NE(otro, primero);
    // The new id is kept for its own retry, just as the first one was.
    EXPECT_EQ(mover(), otro);
}

TEST_F(CajaControllerTest, HistoryIsReadThroughTheRepository) {
    Json pagina = Json::object();
    pagina["data"] = Json::array({caja("c-1", "cerrada"), caja("c-2", "cerrada")});
    pagina["current_page"] = 1;
    pagina["last_page"] = 1;
    pagina["total"] = 2;
    backend.on("GET", "/caja/historial", FakeResponse::json(200, pagina));
    const PaginatedResponse<CajaModel> historial = esperar(c.read(cajaHistorialProvider.future()));
    // Guards the index 1 read below.
    ASSERT_EQ(historial.data().size(), 2);
    EXPECT_EQ(historial.data()[1].id, "c-2");
}

}  // namespace
