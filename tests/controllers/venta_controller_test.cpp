// The sale controller over the real providers, the fake backend, a sandboxed secure store and a local database
// in a temporary folder: the states of a confirmation, that it never throws, and what it reloads after a sale.
#include "controllers/venta_controller.h"

#include "controllers/caja_controller.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"

#include "support/async_test.h"
#include "support/datos_de_prueba.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::overridesDeDatos;
using testing_support::procesarEventos;
using testing_support::SecureStoreSandbox;

namespace {

using Estado = AsyncValue<std::optional<VentaModel>>;

// Flattens a state into one word so that a whole run can be compared as a list of strings. Loading
// is tested first because a loading state may still hold an earlier value or error, and "cargando
// con previo" makes that visible. A sale v-1 with pendienteSync set reads "venta:v-1(pendiente)".
QString describir(const Estado& v) {
    if (v.isLoading())
        return v.hasValue() || v.hasError() ? QStringLiteral("cargando con previo") : QStringLiteral("cargando");
    // The error has to be ruled out before value() is taken below, so that line is reached just
    // for states that are neither loading nor failed.
    if (v.hasError()) return QStringLiteral("error");
    const auto& venta = v.value();
    if (!venta) return QStringLiteral("ninguna");
    return QStringLiteral("venta:") + venta->id + (venta->pendienteSync ? QStringLiteral("(pendiente)") : QString());
}

// Two units at 1000 agree with the total of 2000 in the canned replies, and the id v-1 is the one
// those replies carry. When the reply is dropped, the id seen in the state can come just from
// here.
NuevaVenta unaVenta() {
    ArticuloModel a;
    a.id = "a-1";
    a.descripcion = "Collar";
    a.precio = 1000;
    return {.formaPago = "efectivo", .ventaId = QStringLiteral("v-1"), .items = {CartItem{a, 2}}};
}

// Keeps the register and the notices listened to before each test, then empties the request list,
// so that what a test finds there was sent after its own start.
class VentaControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
        // Both answers are registered before the listeners below, because listening is what starts
        // the two reads.
        backend.on("GET", "/caja/actual", FakeResponse::json(404, Json::object()));
        backend.on("GET", "/notificaciones", FakeResponse::json(200, Json{{"total", 0}, {"data", Json::array()}}));
        // The register and the bell are already shown, as at the point of sale.
        subCaja = c.listen(cajaControllerProvider, [](const AsyncValue<std::optional<CajaModel>>&) {});
        subAvisos = c.listen(notificacionesProvider, [](const AsyncValue<NotificacionesModel>&) {});
        // Waits until both first reads have reached the backend and lets their replies be handled
        // before the list is cleared. Cleared earlier, a late GET would slip into the exact lists
        // the tests compare.
        ASSERT_TRUE(esperarHasta([this] { return backend.requests().size() == 2; }));
        procesarEventos();
        backend.clearRequests();
        // The state at this moment is not logged, just the changes after it, which is why the
        // expected lists begin with "cargando" and not with "ninguna".
        sub = c.listen(ventaControllerProvider, [this](const Estado& v) { log << describir(v); });
    }

    VentaController& controller() { return c.read(ventaControllerProvider.notifier()); }
    // Requests in order of arrival, each as method and path, such as "POST /ventas".
    QStringList pedidos() const {
        QStringList out;
        for (const FakeRequest& r : backend.requests()) out << QString::fromLatin1(r.method) + " " + r.path;
        return out;
    }

    // The order of these members matters. The container is built from the backend, the folder and
    // the sandbox, so they come before it and outlive it; the subscriptions come after it and are
    // released first.
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    ProviderContainer c{ProviderContainerOptions{.retries = false}, overridesDeDatos(backend, dir.path(), &sandbox)};
    ProviderSubscription subCaja;
    ProviderSubscription subAvisos;
    ProviderSubscription sub;
    QStringList log;
};

TEST_F(VentaControllerTest, StartsWithoutASaleAndLimpiarReturnsThere) {
    EXPECT_EQ(describir(c.read(ventaControllerProvider)), "ninguna");
    backend.on("POST", "/ventas", FakeResponse::json(201, Json::parse(R"({"id": "v-1", "numero": 3, "total": 2000,
                                                                          "forma_pago": "efectivo", "tipo_comprobante": "X"})")));
    esperar(controller().confirmar(unaVenta()));
    controller().limpiar();
    // limpiar goes straight from the sale to "ninguna", with no loading state between them.
    EXPECT_EQ(log, QStringList({"cargando", "venta:v-1", "ninguna"}));
}

TEST_F(VentaControllerTest, ASaleReloadsTheRegisterAndThenTheNotices) {
    backend.on("POST", "/ventas", FakeResponse::json(201, Json::parse(R"({"id": "v-1", "numero": 3, "total": 2000,
                                                                          "forma_pago": "efectivo", "tipo_comprobante": "X"})")));
    esperar(controller().confirmar(unaVenta()));
    ASSERT_TRUE(esperarHasta([this] { return backend.requests().size() == 3; }));
    // The exact list fixes the order as well as the number: the register is read before the
    // notices, and both after the sale.
    EXPECT_EQ(pedidos(), QStringList({"POST /ventas", "GET /caja/actual", "GET /notificaciones"}));
    // The reloads leave the state of the sale alone, so the log ends with the sale itself.
    EXPECT_EQ(log, QStringList({"cargando", "venta:v-1"}));
}

// The day's total that the home and the sales overview show counts the sale just made: read again after it, online
// or kept offline.
TEST_F(VentaControllerTest, ASaleReloadsTheDayTotals) {
    // The same zeros serve for all four periods, since the test counts reads and does not look at
    // the totals.
    const Json periodo{{"total", 0}, {"cantidad", 0}, {"efectivo", 0}, {"tarjeta", 0}, {"cuenta_corriente", 0}};
    backend.on(
        "GET", "/ventas/estadisticas",
        FakeResponse::json(200, Json{{"hoy", periodo}, {"semana", periodo}, {"mes", periodo}, {"anio", periodo}}));
    // Held until the test ends so that the totals stay listened to through both sales.
    auto subTotales = c.listen(ventasEstadisticasProvider, [](const AsyncValue<VentasEstadisticasModel>&) {});
    // Counts this path alone, so the reloads of the register and the notices do not disturb the
    // number.
    const auto lecturas = [this] { return backend.requestsTo("GET", "/ventas/estadisticas").size(); };
    // The first read comes from listening. From this base of 1, the online sale must bring the
    // count to 2 and the offline one to 3.
    ASSERT_TRUE(esperarHasta([&] { return lecturas() == 1; }));

    backend.on("POST", "/ventas", FakeResponse::json(201, Json::parse(R"({"id": "v-1", "numero": 3, "total": 2000,
                                                                          "forma_pago": "efectivo", "tipo_comprobante": "X"})")));
    esperar(controller().confirmar(unaVenta()));
    EXPECT_TRUE(esperarHasta([&] { return lecturas() == 2; }));

    backend.on("POST", "/ventas", FakeResponse::drop());
    // A second id makes this a sale of its own instead of a repeat of v-1.
    NuevaVenta otra = unaVenta();
    otra.ventaId = QStringLiteral("v-2");
    esperar(controller().confirmar(otra));
    EXPECT_TRUE(esperarHasta([&] { return lecturas() == 3; }));
}

TEST_F(VentaControllerTest, ASaleKeptOfflineIsASaleAndReloadsToo) {
    backend.on("POST", "/ventas", FakeResponse::drop());
    // Replaces the 404 of SetUp with a lost connection: the notices must be read even when the
    // register's read fails.
    backend.on("GET", "/caja/actual", FakeResponse::drop());
    esperar(controller().confirmar(unaVenta()));
    EXPECT_EQ(log, QStringList({"cargando", "venta:v-1(pendiente)"}));
    // The notices are awaited because they come last. The checks after this use positions instead
    // of an exact list.
    ASSERT_TRUE(esperarHasta([this] { return backend.requestsTo("GET", "/notificaciones").size() == 1; }));
    const QStringList vistos = pedidos();
    EXPECT_EQ(vistos.first(), "POST /ventas");
    // indexOf gives -1 for a missing entry, which would satisfy this comparison; the check after
    // it, that the register's read lies beyond position 0, rules that out.
    EXPECT_LT(vistos.indexOf("GET /caja/actual"), vistos.indexOf("GET /notificaciones"))
        << vistos.join(", ").toStdString();
    EXPECT_GT(vistos.indexOf("GET /caja/actual"), 0);
}

TEST_F(VentaControllerTest, AFailureBecomesTheErrorStateWithoutThrowingOrReloading) {
    // A 422 is an answer from the server, unlike a dropped connection, so the sale is refused and
    // not kept as pending.
    backend.on("POST", "/ventas", FakeResponse::json(422, Json{{"message", "Stock insuficiente"}}));
    esperar(controller().confirmar(unaVenta()));
    EXPECT_EQ(log, QStringList({"cargando", "error"}));
    // An absent request cannot be waited for, so events are processed for a while to give a wrong
    // reload the chance to show.
    procesarEventos(20);
    EXPECT_EQ(pedidos(), QStringList({"POST /ventas"}));

    // A new confirmation replaces the error, and loading carries nothing of it.
    log.clear();
    backend.on("POST", "/ventas", FakeResponse::json(201, Json::parse(R"({"id": "v-1", "numero": 3, "total": 2000,
                                                                          "forma_pago": "efectivo", "tipo_comprobante": "X"})")));
    esperar(controller().confirmar(unaVenta()));
    EXPECT_EQ(log, QStringList({"cargando", "venta:v-1"}));
}

// Uses its own container without the fixture, because the failure happens while the repository is
// being built, before any request. confirmar must still finish normally and leave the text of the
// exception in the state.
TEST(VentaControllerSinRepositorioTest, ARepositoryThatCannotBeBuiltIsAnErrorStateToo) {
    ProviderContainer c{ProviderContainerOptions{.retries = false},
                        {ventasRepositoryProvider.overrideWith(
                            [](Ref&) -> VentasRepository { throw std::runtime_error("sin almacén seguro"); })}};
    esperar(c.read(ventaControllerProvider.notifier()).confirmar(unaVenta()));
    const Estado& estado = c.read(ventaControllerProvider);
    ASSERT_TRUE(estado.hasError());
    EXPECT_EQ(estado.errorText(), "sin almacén seguro");
}

}  // namespace
