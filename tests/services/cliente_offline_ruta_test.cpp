// A customer registered at the counter without the backend and sold to at once, then the synchronisation cycle
// that sends both: through the real repositories, the real queue and the real cycle.
#include "services/sync_service.h"

#include "core/offline/encolar_operacion.h"
#include "core/platform/fakes/fake_clock.h"
#include "repositories/clientes_repository.h"
#include "repositories/ventas_repository.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::SecureStoreSandbox;

namespace {

// The 250 milliseconds are there to be found again in "ocurrida_en", which must read
// 09:30:00.250Z.
const QDateTime kAhora(QDate(2025, 3, 10), QTime(9, 30, 0, 250), Qt::UTC);

// Starts with a backend that drops its connections, so what the repositories create stays in the
// local database and its queue. A test then calls backendResponde() and runs the cycle, and
// recibidas shows what was sent and in which order.
class ClienteOfflineRuta : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
        api->setToken(QStringLiteral("tok-1"));
        // Dropped without an answer, not refused with a status: this is what being offline looks
        // like to the client.
        backend.onPrefix("", "/", FakeResponse::drop());
    }

    // The backend back: every operation accepted, each recorded as it arrives.
    void backendResponde() {
        // The pull brings no changes, so the local rows checked at the end owe their state to the
        // sending alone.
        backend.on("GET", "/sync/pull",
                   FakeResponse::json(200, Json{{"changes", nullptr}, {"server_time", "2025-03-10T12:00:00+00:00"}}));
        // A POST to /sync/push is not matched here and still meets the dropped connection of
        // SetUp(), so an operation sent that way would not count as received.
        backend.onMatch([](const FakeRequest& r) { return r.method == "POST" && r.path != "/sync/push"; },
                        [this](const FakeRequest& r) {
                            const Json cuerpo = r.json();
                            // Kept in order of arrival, which is how the test proves that the
                            // customer goes before the sale.
                            recibidas.push_back({r.path, cuerpo});
                            // The answer repeats the id of the body, as a backend does that
                            // accepts the id chosen by the client; without one it is empty.
                            return FakeResponse::json(201, Json{{"data", Json{{"id", cuerpo.value("id", "")}}}});
                        });
    }

    struct Recibida {
        QString path;
        Json cuerpo;
    };

    // Fields are built from top to bottom and destroyed in reverse: the folder exists before the
    // database opens in it and is removed after the database is gone. The backend likewise comes
    // before the client that needs its address.
    QTemporaryDir dir;
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    FakeClock clock{kAhora};
    // The lambdas below capture the fixture and read this field when they are called, so both
    // repositories and the session see the same business.
    std::optional<QString> negocio = QStringLiteral("t-1");
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.filePath("Documentos")));
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    // Both repositories and the cycle share one database; that is how the sale finds the customer
    // and the cycle finds the queue.
    ClientesRepository clientes{ClientesApiService(api), sandbox.service(), db, [this] { return negocio; }, clock};
    VentasRepository ventas{VentasApiService(api), sandbox.service(), db, [this] { return negocio; }, clock};
    SyncService sync{db, api, sandbox.service(),
                     [this]() -> std::optional<SyncService::Sesion> { return SyncService::Sesion{negocio}; }};
    std::vector<Recibida> recibidas;
};

TEST_F(ClienteOfflineRuta, ACustomerCreatedOfflineIsSentOnceAndItsSaleAfterIt) {
    // The backend is still down, so the id in the returned customer was given locally. The sale
    // below refers to it.
    const ClienteModel cliente = esperar(clientes.crear(
        Json{{"nombre", "Lucía"}, {"condicion_iva", "consumidor_final"}, {"porcentaje_descuento", 10}}));

    ArticuloModel collar;
    collar.id = "a-1";
    collar.descripcion = "Collar";
    collar.precioVenta = 2000;
    collar.precio = 2000;
    const VentaModel venta = esperar(ventas.crear({.clienteId = cliente.id,
                                                   .formaPago = QStringLiteral("efectivo"),
                                                   .ventaId = QStringLiteral("v-1"),
                                                   .items = {CartItem{collar, 3}}}));
    // The discount of the customer just kept locally.
    EXPECT_TRUE(venta.pendienteSync);
    // 3 collars at 2000 make 6000; 10 % of that is 600, which leaves 5400.
    EXPECT_EQ(venta.subtotal, 6000);
    EXPECT_EQ(venta.descuento, 600);
    EXPECT_EQ(venta.total, 5400);

    // Only now, after both records were made offline; earlier, the creations could have reached
    // the backend directly.
    backendResponde();
    esperar(sync.sincronizar());

    // Stops the test unless exactly two arrived, since both entries are read by index below.
    ASSERT_EQ(recibidas.size(), 2u);
    EXPECT_EQ(recibidas[0].path, "/clientes");
    // The fields as the counter gave them, plus the local id and the time of registration taken
    // from the clock, not the time of sending.
    EXPECT_EQ(recibidas[0].cuerpo,
              (Json{{"nombre", "Lucía"}, {"condicion_iva", "consumidor_final"}, {"porcentaje_descuento", 10},
                    {"id", cliente.id.toStdString()}, {"ocurrida_en", "2025-03-10T09:30:00.250Z"}}));
    EXPECT_EQ(recibidas[1].path, "/ventas");
    EXPECT_EQ(recibidas[1].cuerpo["id"], "v-1");
    // The customer was sent under the same id, so the sale needs no translation of its reference.
    // It does need the customer to be there first.
    EXPECT_EQ(recibidas[1].cuerpo["cliente_id"], cliente.id.toStdString());

    EXPECT_TRUE(esperar(db->operacionesPendientes().select()).isEmpty());
    const QList<LocalCliente> filas = esperar(db->localClientes().select());
    ASSERT_EQ(filas.size(), 1);
    // The row is the one created offline, confirmed in place: no second row for the same customer,
    // and its pending mark is gone.
    EXPECT_EQ(filas[0].id, cliente.id);
    EXPECT_FALSE(filas[0].pendienteSync);

    // Nothing is sent twice.
    esperar(sync.sincronizar());
    EXPECT_EQ(recibidas.size(), 2u);
}

}  // namespace
