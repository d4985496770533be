// The quit sequence: a write in flight when the window closes is registered or kept locally, never lost, and
// no continuation runs on an object that is already gone.
#include "startup/cierre.h"

#include "core/async/en_vuelo.h"
#include "core/async/lanzar.h"
#include "core/network/api_error.h"
#include "core/offline/app_database.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/state/state.h"
#include "repositories/caja_repository.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::SecureStoreSandbox;

namespace {

// The id c-9 appears nowhere else in the setup, so finding it in a result shows that the backend's
// answer was used.
const char* const kCajaAbierta = R"({"id": "c-9", "monto_inicial": 5000, "estado": "abierta",
                                     "resumen": {"monto_inicial": 5000, "ventas": 0, "ingresos": 0, "retiros": 0,
                                                 "total_efectivo": 5000, "total_tarjeta": 0}})";

// Lives in the fixture and not in the container, so the backend and the folder with the database
// files are still there after the container has been closed.
struct Entorno {
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    FakeClock clock;
};
// The providers below are namespace constants whose lambdas capture nothing, so they reach the
// running test's environment through this pointer. It must be set before one of them is first
// read.
Entorno* g_entorno = nullptr;

// A service whose call touches its own members after the answer, as a repository does.
class Consulta {
public:
    explicit Consulta(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}
    // Runs before the members are destroyed. If releasing m_api then resumes a waiting coroutine,
    // the flag already says false and its memory still exists, because m_vivo is declared earlier
    // and so destroyed later.
    ~Consulta() { *m_vivo = false; }

    // The failure is held until the flag has been copied, so vioVivo is filled whether the request
    // succeeds or throws. It stays empty only if the coroutine never resumes.
    QCoro::Task<void> consultar(std::shared_ptr<std::optional<bool>> vioVivo) {
        std::exception_ptr fallo;
        try {
            auto tarea = m_api->get(QStringLiteral("/cuelga"));
            co_await std::move(tarea);
        } catch (...) {
            fallo = std::current_exception();
        }
        *vioVivo = *m_vivo;
        if (fallo) std::rethrow_exception(fallo);
    }

private:
    std::shared_ptr<bool> m_vivo = std::make_shared<bool>(true);
    std::shared_ptr<ApiClient> m_api;  // last: destroyed first
};

const auto clientePrueba =
    Provider<ApiClient>([](Ref&) { return std::make_unique<ApiClient>(g_entorno->backend.baseUrl()); });
// Uses the same folder that cajasLocales and colaLocal open later, which is how they see what the
// repository stored.
const auto basePrueba = Provider<AppDatabase>(
    [](Ref&) { return std::make_unique<AppDatabase>(DatabaseConnection::inFolder(g_entorno->dir.path())); });
const auto consultaPrueba =
    Provider<Consulta>([](Ref& ref) { return std::make_unique<Consulta>(ref.watchShared(clientePrueba)); });
const auto cajaPrueba = Provider<CajaRepository>([](Ref& ref) {
    return std::make_unique<CajaRepository>(
        CajaApiService(ref.watchShared(clientePrueba)), g_entorno->sandbox.service(), ref.watchShared(basePrueba),
        [] { return std::optional<QString>(QStringLiteral("t-1")); }, g_entorno->clock);
});

class CierreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.dir.isValid());
        g_entorno = &entorno;
        esperar(entorno.sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
    }
    void TearDown() override {
        // After cerrar the pointer is null and this does nothing. Otherwise the container goes
        // while the environment it was built on still exists.
        delete contenedor;  // when a test failed before closing
        g_entorno = nullptr;
    }

    // Starts opening the register, as the cash-register screen does, and returns where its outcome lands.
    std::shared_ptr<std::optional<QString>> abrirCaja() {
        // Stays empty until the task ends, and an empty optional never equals a string, so an
        // unfinished write fails the tests' comparison.
        auto resultado = std::make_shared<std::optional<QString>>();
        // The lambda captures nothing and takes all it needs as parameters. Parameters live in the
        // coroutine's frame, while captures would die with the temporary lambda at the end of this
        // statement. The repository is only a reference, so it must outlive the task.
        auto tarea = [](CajaRepository& repo, std::shared_ptr<std::optional<QString>> r) -> QCoro::Task<void> {
            const CajaModel caja = co_await repo.abrir(IdDeAccion(), 5000);
            *r = caja.pendienteSync ? QStringLiteral("local") : caja.id;
        }(contenedor->read(cajaPrueba), resultado);
        lanzar(std::move(tarea), QStringLiteral("abrir caja"));
        return resultado;
    }
    void cerrar(startup::OpcionesDeCierre opciones = {}) {
        // The container is handed over and the member set to null first, so TearDown can't delete
        // it a second time.
        startup::cerrarAplicacion(nullptr, std::exchange(contenedor, nullptr), opciones);
    }
    // What the next start finds in the local copy.
    QList<LocalCaja> cajasLocales() {
        // A new connection over the same folder reads what was really stored, not the state of the
        // closed container. Call it after cerrar.
        AppDatabase db(DatabaseConnection::inFolder(entorno.dir.path()));
        return esperar(db.localCajas().select());
    }
    QList<OperacionesPendiente> colaLocal() {
        AppDatabase db(DatabaseConnection::inFolder(entorno.dir.path()));
        return esperar(db.operacionesPendientes().select());
    }

    Entorno entorno;
    // A raw pointer because ownership passes to cerrarAplicacion; until then TearDown is
    // responsible for it.
    ProviderContainer* contenedor = new ProviderContainer(ProviderContainerOptions{.retries = false});
};

TEST_F(CierreTest, UnaEscrituraEnVueloTerminaAntesDeQueLosServiciosSeVayan) {
    entorno.backend.on("POST", "/caja/abrir", FakeResponse::json(201, Json::parse(kCajaAbierta)).withDelay(300ms));
    const auto resultado = abrirCaja();
    // Makes sure the request has reached the backend. Without this wait, closing could start
    // before there was a write in flight.
    ASSERT_TRUE(entorno.backend.waitForRequests(1));
    cerrar();
    // The answer comes 300 ms after the request, so this id can only be here if closing waited for
    // it. Nothing is kept locally, since the server registered the opening.
    EXPECT_EQ(*resultado, QStringLiteral("c-9"));
    EXPECT_EQ(EnVuelo::activos(), 0);
    EXPECT_TRUE(cajasLocales().isEmpty());
}

TEST_F(CierreTest, UnaEscrituraSinRespuestaQuedaGuardadaLocalmenteYEnCola) {
    // The connection drops after 300 ms without an answer, so the write ends by itself, as a
    // failure, while the application is closing.
    entorno.backend.on("POST", "/caja/abrir", FakeResponse::drop().withDelay(300ms));
    const auto resultado = abrirCaja();
    ASSERT_TRUE(entorno.backend.waitForRequests(1));
    cerrar();
    EXPECT_EQ(*resultado, QStringLiteral("local"));
    EXPECT_EQ(cajasLocales().size(), 1);
    EXPECT_EQ(colaLocal().size(), 1);
}

TEST_F(CierreTest, UnaEscrituraQueNoTerminaSeCancelaAlVencerElPlazoYSeGuardaLocalmente) {
    entorno.backend.on("POST", "/caja/abrir", FakeResponse::hang());
    const auto resultado = abrirCaja();
    ASSERT_TRUE(entorno.backend.waitForRequests(1));
    // The backend never answers, so the 200 ms limit for writes has to expire. The cancelled write
    // then has up to 5000 ms to save its local copy and its queue entry.
    cerrar({.escrituras = 200ms, .cancelados = 5000ms});
    EXPECT_EQ(*resultado, QStringLiteral("local"));
    EXPECT_EQ(cajasLocales().size(), 1);
    EXPECT_EQ(colaLocal().size(), 1);
}

TEST_F(CierreTest, UnaLecturaEnCursoSeCancelaMientrasSuServicioVive) {
    entorno.backend.on("GET", "/cuelga", FakeResponse::hang());
    auto vioVivo = std::make_shared<std::optional<bool>>();
    auto fallo = std::make_shared<std::optional<ApiError::Reason>>();
    // Both result holders are shared pointers passed by value, so they remain valid for the test
    // and the coroutine whichever ends first.
    auto tarea = [](Consulta& c, std::shared_ptr<std::optional<bool>> visto,
                    std::shared_ptr<std::optional<ApiError::Reason>> f) -> QCoro::Task<void> {
        try {
            co_await c.consultar(visto);
        } catch (const ApiError& e) {
            *f = e.reason();
        }
    }(contenedor->read(consultaPrueba), vioVivo, fallo);
    lanzar(std::move(tarea), QStringLiteral("consulta"));
    ASSERT_TRUE(entorno.backend.waitForRequests(1));
    cerrar();
    // Must stop the test when empty, because the next line dereferences the optional.
    ASSERT_TRUE(vioVivo->has_value()) << "la continuación no corrió";
    EXPECT_TRUE(**vioVivo) << "la continuación corrió sobre un servicio ya destruido";
    EXPECT_EQ(*fallo, ApiError::Reason::Cancelled);
}

}  // namespace
