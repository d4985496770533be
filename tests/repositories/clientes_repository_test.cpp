// The customers repository against the fake backend, a sandboxed secure store, a local database in a temporary
// folder and a fixed clock: the exact requests, which failures keep a new customer offline, what the offline
// twin writes and queues, and which bodies it refuses before writing.
#include "repositories/clientes_repository.h"

#include "core/network/api_error.h"
#include "core/offline/encolar_operacion.h"
#include "core/platform/fakes/fake_clock.h"

#include "support/async_test.h"
#include "support/id_enviado.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::idEnviado;
using testing_support::SecureStoreSandbox;
using testing_support::sinId;

namespace {

// The 123 milliseconds matter: the queued operation's "ocurrida_en" is expected as
// "2025-01-15T12:00:00.123Z", so a format that drops them fails.
const QDateTime kAhora(QDate(2025, 1, 15), QTime(12, 0, 0, 123), Qt::UTC);

// The same customer for each call, with only the id replaced after parsing.
Json clienteDelBackend(const char* id = "c-9") {
    Json c = Json::parse(R"({"nombre": "Lucía", "condicion_iva": "consumidor_final", "telefono": "351 555 1234"})");
    c["id"] = id;
    return c;
}

// A single-page envelope around the rows given. "total" stays 1 whatever the rows are, even for
// the empty list of movements, so it says nothing about the size of "data".
Json pagina(Json data) { return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}; }

// The members depend on their order. The repository comes last because it is built from the
// backend's URL, the sandbox, the database and the clock; its lambda reads negocio when called,
// not when built. Destruction runs backwards, so the fixture lets go of the repository and the
// database before the temporary folder is removed.
class ClientesRepositoryTest : public ::testing::Test {
protected:
    // A folder that could not be created ends the set-up here and gtest skips the test body. The
    // device id is stored beforehand because payments send it, and their expected body names
    // "dev-1".
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
    }

    // The dropped request is still recorded, so a test can read the id it carried through
    // lastRequest() even though no answer came back.
    void sinRespuesta() { backend.on("POST", "/clientes", FakeResponse::drop()); }
    QList<LocalCliente> locales() { return esperar(db->localClientes().select()); }
    QList<OperacionesPendiente> cola() { return esperar(db->operacionesPendientes().select()); }
    // Reads the first queued row, so something must have been queued before the call. Parsing it
    // lets a test look at single keys; the exact text is compared on the row itself.
    Json payload() { return Json::parse(cola().at(0).payload.toStdString()); }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    FakeClock clock{kAhora};
    std::optional<QString> negocio = QStringLiteral("t-1");
    ClientesRepository repo{ClientesApiService(std::make_shared<ApiClient>(backend.baseUrl())), sandbox.service(), db,
                            [this] { return negocio; }, clock};
};

// ---- Online -------------------------------------------------------------------------------------------------

TEST_F(ClientesRepositoryTest, TheListSendsTheSearchOnlyWhenThereIsText) {
    backend.on("GET", "/clientes", FakeResponse::json(200, pagina(Json::array({clienteDelBackend("c-1")}))));
    struct Caso {
        std::optional<QString> search;
        std::optional<QString> enviado;
    };
    // A null search and an empty one must both send no parameter at all. The third text has an
    // accent, spaces and an ampersand: sent unescaped, the "&" would split the query in two and
    // the size check below would see 2 instead of 1.
    for (const Caso& caso : std::vector<Caso>{{std::nullopt, std::nullopt},
                                              {QString(), std::nullopt},
                                              {QStringLiteral("pérez & hijos"), QStringLiteral("pérez & hijos")}}) {
        const PaginatedResponse<ClienteModel> lista = esperar(repo.listar(caso.search));
        ASSERT_EQ(lista.data().size(), 1);
        EXPECT_EQ(lista.data()[0].id, "c-1");
        const auto& r = backend.lastRequest();
        // Counting the parameters catches an empty "search=" as well as any other parameter sent
        // along with it.
        EXPECT_EQ(r.query.size(), caso.enviado ? 1 : 0);
        EXPECT_EQ(r.queryValue("search"), caso.enviado);
    }
}

TEST_F(ClientesRepositoryTest, EachReadCallsItsPathAndReadsItsRecord) {
    backend.on("GET", "/clientes/c-1", FakeResponse::json(200, clienteDelBackend("c-1")));
    // The balance must be readable with a null limit and a page of no movements.
    backend.on(
        "GET", "/clientes/c-1/cuenta-corriente",
        FakeResponse::json(200, Json{{"saldo", 4500}, {"limite", nullptr}, {"movimientos", pagina(Json::array())}}));
    // Each period has its own figures, so reading the wrong one shows: "mes" is 4500 in 1 sale,
    // against 0 in 0 for "hoy" and 9000 in 2 for "anio".
    backend.on("GET", "/clientes/c-1/estadisticas",
               FakeResponse::json(200, Json{{"hoy", {{"total", 0}, {"cantidad", 0}}},
                                            {"mes", {{"total", 4500}, {"cantidad", 1}}},
                                            {"anio", {{"total", 9000}, {"cantidad", 2}}}}));
    backend.on(
        "GET", "/clientes/c-1/ventas",
        FakeResponse::json(200, pagina(Json::array({Json::parse(
                                    R"({"id": "v-1", "numero": 15, "total": 4500, "forma_pago": "cuenta_corriente",
                                               "tipo_comprobante": "X"})")}))));

    EXPECT_EQ(esperar(repo.ver("c-1")).nombre, "Lucía");
    EXPECT_EQ(esperar(repo.cuentaCorriente("c-1")).saldo, 4500);
    EXPECT_EQ(esperar(repo.estadisticas("c-1")).mes, (ClienteResumenPeriodo{4500, 1}));
    const PaginatedResponse<VentaModel> ventas = esperar(repo.ventas("c-1"));
    ASSERT_EQ(ventas.data().size(), 1);
    EXPECT_EQ(ventas.data()[0].total, 4500);
    // Goes over the whole record of requests, so a write made on the side by one of the reads
    // would be seen too.
    for (const auto& r : backend.requests()) EXPECT_EQ(r.method, "GET") << r.path.toStdString();
}

TEST_F(ClientesRepositoryTest, CreatingAndUpdatingSendTheBodyAsBuiltAndReadTheAnswer) {
    backend.on("POST", "/clientes", FakeResponse::json(201, clienteDelBackend("c-9")));
    backend.on("PUT", "/clientes/c-9", FakeResponse::json(200, clienteDelBackend("c-9")));
    // Keys in the caller's order; a null stays a null, and a key left out stays out.
    const Json body = Json::parse(R"({"nombre": "Lucía", "condicion_iva": "consumidor_final", "dni_cuit": null,
                                      "porcentaje_descuento": 5, "activo": true})");

    EXPECT_EQ(esperar(repo.crear(IdDeAccion(), body)).id, "c-9");
    // With the added "id" of the action, last.
    const Json enviado = backend.lastRequest().json();
    // The comparison is between texts, not objects: a reordered key, a dropped null or an added
    // default would each make it fail.
    EXPECT_EQ(sinId(enviado), body.dump());
    // The body's own first key still leads, which places the added id after it; a payment does the
    // opposite and puts its id first.
    EXPECT_EQ(enviado.items().begin().key(), "nombre");
    EXPECT_FALSE(idEnviado(enviado).isEmpty());
    EXPECT_EQ(esperar(repo.actualizar("c-9", body)).id, "c-9");
    EXPECT_EQ(backend.lastRequest().method, "PUT");
    // An update gets no action id: its body is the caller's, byte for byte.
    EXPECT_EQ(backend.lastRequest().body, QByteArray::fromStdString(body.dump()));
    // A creation that was answered leaves neither a local row nor a queued operation, or the
    // customer would be sent a second time.
    EXPECT_TRUE(locales().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

TEST_F(ClientesRepositoryTest, APaymentSendsItsKeysInOrderWithTheDeviceIdAndANullNote) {
    // The new balance may be negative, and it is handed back as it came, not raised to 0. Only
    // "saldo" is returned; the "pago" object beside it is there as in a fuller answer.
    backend.on("POST", "/clientes/c-1/pagos",
               FakeResponse::json(201, Json{{"saldo", -2500}, {"pago", {{"id", "p-1"}}}}));
    EXPECT_EQ(esperar(repo.registrarPago(IdDeAccion(), "c-1", "efectivo", 10000, std::nullopt)), -2500);
    // The action's "id" first.
    const Json enviado = backend.lastRequest().json();
    EXPECT_EQ(enviado.items().begin().key(), "id");
    EXPECT_FALSE(idEnviado(enviado).isEmpty());
    EXPECT_EQ(sinId(enviado), R"({"monto":10000,"forma_pago":"efectivo","nota":null,"device_id":"dev-1"})");
    esperar(repo.registrarPago(IdDeAccion(), "c-1", "transferencia", 500, QStringLiteral("Seña")));
    EXPECT_EQ(backend.lastRequest().json()["nota"], "Seña");

    // Registering the same path again replaces its answer. A balance sent as the text "-2500" is
    // refused, not converted to a number.
    backend.on("POST", "/clientes/c-1/pagos", FakeResponse::json(201, Json{{"saldo", "-2500"}}));
    EXPECT_THROW(esperar(repo.registrarPago(IdDeAccion(), "c-1", "efectivo", 1, std::nullopt)), FormatoInvalido);
}

// One payment as the person means it: kept by a retry of the same payment after a failure, of any kind; new for
// another amount, another customer or once the payment was answered.
TEST_F(ClientesRepositoryTest, APaymentKeepsItsActionIdForARetryOfTheSamePayment) {
    // One action shared by all the calls below, where other tests build a new one per call. It is
    // passed as const, yet it remembers the id between attempts.
    const IdDeAccion accion;
    // Failures are swallowed on purpose: what counts is the id that went out, and that is read
    // from the recorded request whether the call returned or threw.
    const auto idDelPago = [&](const char* cliente, qint64 monto) {
        try {
            esperar(repo.registrarPago(accion, QString::fromLatin1(cliente), "efectivo", monto, std::nullopt));
        } catch (const std::exception&) {
        }
        return idEnviado(backend.lastRequest().json());
    };
    // The prefix covers the payment paths of both customers, so one rule serves "c-1" and "c-2".
    backend.onPrefix("POST", "/clientes/", FakeResponse::drop());
    const QString primero = idDelPago("c-1", 1000);
    ASSERT_FALSE(primero.isEmpty());
    EXPECT_EQ(idDelPago("c-1", 1000), primero);  // no answer, retried
    backend.onPrefix("POST", "/clientes/", FakeResponse::json(201, Json{{"saldo", "ilegible"}}));
    EXPECT_EQ(idDelPago("c-1", 1000), primero);  // an answer that could not be read, retried
    backend.onPrefix("POST", "/clientes/", FakeResponse::json(422, Json{{"message", "La caja está cerrada"}}));
    EXPECT_EQ(idDelPago("c-1", 1000), primero);  // refused, tried again unchanged
    // One thing changes at a time: from c-1 with 1000 to c-1 with 2000, then to c-2 with 2000.
    // Each difference alone must be enough for a new id.
    const QString otroMonto = idDelPago("c-1", 2000);
    EXPECT_NE(otroMonto, primero);
    EXPECT_NE(idDelPago("c-2", 2000), otroMonto);

    // A readable balance, 0 included, closes the action. The second call repeats customer and
    // amount exactly and still must get another id, or a second real payment would pass for a
    // retry of the first.
    backend.onPrefix("POST", "/clientes/", FakeResponse::json(201, Json{{"saldo", 0}}));
    const QString pagado = idDelPago("c-2", 2000);
    EXPECT_NE(idDelPago("c-2", 2000), pagado);  // answered: the next one is another payment
}

TEST_F(ClientesRepositoryTest, AnAnsweredFailureReachesTheCallerAndStoresNothing) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
    };
    // Three answers that are failures in different ways: a refusal, a server error, and a 201
    // whose record has no "nombre". In each the backend did answer, so none may turn into an
    // offline customer.
    for (const Caso& caso :
         std::vector<Caso>{{"422", FakeResponse::json(422, Json{{"message", "El nombre es obligatorio"}})},
                           {"500", FakeResponse::json(500, Json{{"message", "Server Error"}})},
                           {"registro ilegible", FakeResponse::json(201, Json{{"id", "c-9"}})}}) {
        backend.on("POST", "/clientes", caso.respuesta);
        EXPECT_ANY_THROW(esperar(repo.crear(IdDeAccion(), Json{{"nombre", "Lucía"}}))) << caso.nombre;
    }
    // Checked once after the loop: a row or operation left by any of the three cases would still
    // be here.
    EXPECT_TRUE(locales().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

TEST_F(ClientesRepositoryTest, ReadsAndPaymentsHaveNoOfflineFallback) {
    // One rule drops the GET, PUT and POST calls alike. Unlike a creation, these must report the
    // lost connection to the caller.
    backend.onPrefix("", "/", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.listar(QStringLiteral("a"))), ApiError);
    EXPECT_THROW(esperar(repo.ver("c-1")), ApiError);
    EXPECT_THROW(esperar(repo.actualizar("c-1", Json{{"nombre", "x"}})), ApiError);
    EXPECT_THROW(esperar(repo.registrarPago(IdDeAccion(), "c-1", "efectivo", 1, std::nullopt)), ApiError);
    EXPECT_TRUE(cola().isEmpty());
}

// ---- Offline creation ---------------------------------------------------------------------------------------

TEST_F(ClientesRepositoryTest, WithoutAnAnswerTheQuickCustomerIsStoredPendingAndQueuedWithItsBodyAsIs) {
    sinRespuesta();
    const ClienteModel creado = esperar(repo.crear(
        IdDeAccion(), Json{{"nombre", "Lucía"}, {"condicion_iva", "consumidor_final"}, {"telefono", "351 555 1234"}}));

    // QUuid::fromString gives a null UUID for malformed text, so the first check proves the id is
    // well formed and the second that it is a random one, version 4.
    const QUuid uuid = QUuid::fromString(creado.id);
    EXPECT_FALSE(uuid.isNull());
    EXPECT_EQ(uuid.version(), QUuid::Random);
    ClienteModel esperado;
    esperado.id = creado.id;
    esperado.nombre = "Lucía";
    esperado.condicionIva = "consumidor_final";
    esperado.telefono = "351 555 1234";
    // The whole model is compared, so a field filled in without being in the body fails as well as
    // a missing one.
    EXPECT_EQ(creado, esperado);

    const QList<LocalCliente> filas = locales();
    ASSERT_EQ(filas.size(), 1);
    // Discount 0, active and version 1 come from the local side, since the body names none of
    // them. pendienteSync marks the row as not yet known to the backend.
    EXPECT_EQ(filas[0], (LocalCliente{.id = creado.id,
                                      .nombre = "Lucía",
                                      .condicionIva = "consumidor_final",
                                      .telefono = QStringLiteral("351 555 1234"),
                                      .porcentajeDescuento = 0,
                                      .activo = true,
                                      .version = 1,
                                      .pendienteSync = true}));

    const QList<OperacionesPendiente> ops = cola();
    ASSERT_EQ(ops.size(), 1);
    EXPECT_EQ(ops[0].tipoOperacion, TipoOperacionOffline::crearCliente);
    EXPECT_EQ(ops[0].entidadLocalId, creado.id);
    // Compared as text: the caller's keys in their order, then "id" and "ocurrida_en" at the end.
    // The id equals the local row's, which ties the operation to it, and the time is the fixed
    // clock's.
    EXPECT_EQ(ops[0].payload.toStdString(), Json({{"nombre", "Lucía"},
                                                  {"condicion_iva", "consumidor_final"},
                                                  {"telefono", "351 555 1234"},
                                                  {"id", creado.id.toStdString()},
                                                  {"ocurrida_en", "2025-01-15T12:00:00.123Z"}})
                                                .dump());
}

TEST_F(ClientesRepositoryTest, TheLocalRowTakesTheDefaultsWhileThePayloadKeepsTheBodyAsSent) {
    sinRespuesta();
    // No VAT condition and "activo" false.
    const ClienteModel creado = esperar(repo.crear(IdDeAccion(), Json{{"nombre", "Taller Sur"},
                                                                      {"porcentaje_descuento", 15},
                                                                      {"limite_cuenta_corriente", 2000000},
                                                                      {"dni_cuit", nullptr},
                                                                      {"activo", false}}));
    EXPECT_EQ(creado.condicionIva, "consumidor_final");
    // The false in the body does not reach the model or the row: a customer created offline starts
    // active.
    EXPECT_TRUE(creado.activo);
    EXPECT_EQ(creado.porcentajeDescuento, 15);
    EXPECT_EQ(creado.limiteCuentaCorriente, 2000000);

    const LocalCliente fila = locales().at(0);
    EXPECT_EQ(fila.condicionIva, "consumidor_final");
    EXPECT_TRUE(fila.activo);
    EXPECT_EQ(fila.porcentajeDescuento, 15);
    EXPECT_EQ(fila.limiteCuentaCorriente, 2000000);
    EXPECT_EQ(fila.dniCuit, std::nullopt);

    // The defaults stay in the local row. Were they copied into the payload, the backend would
    // receive a VAT condition that nobody entered.
    const Json p = payload();
    EXPECT_FALSE(p.contains("condicion_iva"));
    EXPECT_EQ(p["activo"], false);
    EXPECT_TRUE(p["dni_cuit"].is_null());
}

TEST_F(ClientesRepositoryTest, ABodyOfTheWrongTypesFailsBeforeAnythingIsWritten) {
    sinRespuesta();
    // In order: a fractional discount, a limit given as text, a phone given as a number, an
    // "activo" that is not a boolean, a null name, a missing name and a body that is not an
    // object. "activo" is checked even though the row ignores its value.
    const std::vector<Json> cuerpos = {
        Json{{"nombre", "Lucía"}, {"porcentaje_descuento", 10.5}},
        Json{{"nombre", "Lucía"}, {"limite_cuenta_corriente", "1000"}},
        Json{{"nombre", "Lucía"}, {"telefono", 3515551234}},
        Json{{"nombre", "Lucía"}, {"activo", "si"}},
        Json{{"nombre", nullptr}},
        Json{{"telefono", "351"}},
        Json::array(),
    };
    for (const Json& cuerpo : cuerpos)
        EXPECT_THROW(esperar(repo.crear(IdDeAccion(), cuerpo)), FormatoInvalido) << cuerpo.dump();
    // Neither table may hold anything: a row without its operation would never be sent, and an
    // operation without its row would have no local customer.
    EXPECT_TRUE(locales().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

}  // namespace

namespace {

// The backend created the customer but its answer was lost: the queued twin is the same customer, so the
// replay cannot create it again; a retry after an unreadable answer is the same customer too, until one is made.
TEST_F(ClientesRepositoryTest, ACustomerKeepsOneIdOnlineOfflineAndInEveryRetryOfTheSameBody) {
    const Json body = Json::parse(R"({"nombre": "Lucía", "telefono": "341 555"})");
    const IdDeAccion alta;  // the person's, as the form keeps it
    sinRespuesta();
    // Being kept offline counts as success, so this call also ends the action, and the next
    // creation with the same body gets another id.
    const ClienteModel local = esperar(repo.crear(alta, body));
    const QString enviado = idEnviado(backend.lastRequest().json());
    ASSERT_FALSE(enviado.isEmpty());
    // One id in four places: the request that got no answer, the model returned, the queued
    // payload and the local row.
    EXPECT_EQ(local.id, enviado);
    EXPECT_EQ(idEnviado(payload()), enviado);
    ASSERT_EQ(locales().size(), 1);
    EXPECT_EQ(locales().at(0).id, enviado);

    // The status and content type announce JSON but the body is not JSON. It is an answer, so
    // nothing goes offline, yet the action stays open and the retry below repeats its id.
    backend.on("POST", "/clientes", FakeResponse::text(201, "<html>", "application/json"));
    EXPECT_ANY_THROW(esperar(repo.crear(alta, body)));
    const QString primero = idEnviado(backend.lastRequest().json());
    EXPECT_NE(primero, enviado);  // the first one was done (kept offline): another customer
    EXPECT_ANY_THROW(esperar(repo.crear(alta, body)));
    EXPECT_EQ(idEnviado(backend.lastRequest().json()), primero);
    // A single changed digit in the phone makes it another customer, even with the previous
    // attempt still unresolved.
    Json otro = body;
    otro["telefono"] = "341 556";
    EXPECT_ANY_THROW(esperar(repo.crear(alta, otro)));
    EXPECT_NE(idEnviado(backend.lastRequest().json()), primero);
}

}  // namespace
