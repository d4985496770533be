// The suppliers repository against the fake backend and a sandboxed secure store: the search query, the form's
// map sent unchanged, the current account, the payment's body with its null note, the purchases, and failures.
#include "repositories/proveedores_repository.h"

#include "core/network/api_error.h"
#include "services/secure_store/secure_store_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/id_enviado.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::idEnviado;
using testing_support::SecureStoreSandbox;
using testing_support::sinId;

namespace {

// The null fields must be accepted by the reader. There is no activo key, which the list test
// relies on to check the value used in its absence.
const char* const kProveedor = R"({"id": "p-1", "nombre": "Distribuidora Sur", "cuit": "30-71234567-8",
    "contacto": null, "direccion": null, "telefono": "011 4444-5555", "email": null})";

// Wraps a single element in the page object that the list calls expect, with totals that match one
// element. It is used for suppliers and purchases alike, and with a broken element to make a page
// fail.
Json pagina(Json elemento) {
    Json p = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
    p["data"] = Json::array({std::move(elemento)});
    return p;
}

class ProveedoresRepositoryTest : public ::testing::Test {
protected:
    // Payments carry the stored device id, so dev-1 must be in the store before a test calls
    // registrarPago. Without it the expected bodies below would not match.
    void SetUp() override { esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1"))); }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    // Built last because it uses both backend and sandbox in its initializer.
    ProveedoresRepository repo{ProveedoresApiService(std::make_shared<ApiClient>(backend.baseUrl())),
                               sandbox.service()};
};

TEST_F(ProveedoresRepositoryTest, ListarSendsTheSearchOnlyWhenThereIsText) {
    backend.on("GET", "/proveedores", FakeResponse::json(200, pagina(Json::parse(kProveedor))));
    struct Caso {
        std::optional<QString> search;
        QByteArray target;
    };
    // No search and an empty search both give a path without a query. Text is percent-encoded as
    // UTF-8: in "sur & cía" the space becomes %20, the ampersand %26 and the í the two bytes
    // %C3%AD. A bare ampersand would start another parameter and cut the search short.
    const Caso casos[] = {
        {std::nullopt, "/api/proveedores"},
        {QString(), "/api/proveedores"},
        {QStringLiteral("sur"), "/api/proveedores?search=sur"},
        {QStringLiteral("sur & cía"), "/api/proveedores?search=sur%20%26%20c%C3%ADa"},
    };
    for (const Caso& caso : casos) {
        const PaginatedResponse<ProveedorModel> lista = esperar(repo.listar(caso.search));
        // The streamed text names the failing case, and "(none)" tells the absent search from the
        // empty one.
        EXPECT_EQ(backend.lastRequest().rawTarget, caso.target) << caso.search.value_or("(none)").toStdString();
        ASSERT_EQ(lista.data().size(), 1);
        // The sample has no activo key, so a supplier counts as active unless the answer says
        // otherwise.
        EXPECT_TRUE(lista.data()[0].activo);
    }
}

TEST_F(ProveedoresRepositoryTest, CrearAndActualizarSendTheMapUnchanged) {
    backend.on("POST", "/proveedores", FakeResponse::json(201, Json::parse(kProveedor)));
    // Not alphabetical: the order is the form's.
    const Json datos = Json::parse(R"({"nombre": "Distribuidora Sur", "telefono": "011 4444-5555"})");
    EXPECT_EQ(esperar(repo.crear(datos)).id, "p-1");
    // The body is compared whole, so creating a supplier adds neither an action id nor a device id
    // to the form's keys.
    EXPECT_EQ(backend.lastRequest().body, R"({"nombre":"Distribuidora Sur","telefono":"011 4444-5555"})");

    backend.on("PUT", "/proveedores/p-1", FakeResponse::json(200, Json::parse(kProveedor)));
    Json edicion = datos;
    // The key is added last and must be sent last. A map that sorted its keys would put activo
    // before nombre and fail the comparison.
    edicion["activo"] = false;
    esperar(repo.actualizar(QStringLiteral("p-1"), edicion));
    EXPECT_EQ(backend.lastRequest().method, "PUT");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/proveedores/p-1");
    EXPECT_EQ(backend.lastRequest().body,
              R"({"nombre":"Distribuidora Sur","telefono":"011 4444-5555","activo":false})");
}

TEST_F(ProveedoresRepositoryTest, RegistrarPagoSendsTheKeysInOrderWithANullNoteAndGivesTheNewBalance) {
    backend.on("POST", "/proveedores/p-1/pagos", FakeResponse::json(201, Json::parse(R"({"saldo": 75000})")));
    struct Caso {
        std::optional<QString> nota;
        const char* body;
    };
    // A payment without a note still sends the key, as null. Apart from that value the two bodies
    // are the same.
    const Caso casos[] = {
        {std::nullopt, R"({"monto":50000,"forma_pago":"efectivo","nota":null,"device_id":"dev-1"})"},
        {QStringLiteral("Cheque 123"),
         R"({"monto":50000,"forma_pago":"efectivo","nota":"Cheque 123","device_id":"dev-1"})"},
    };
    for (const Caso& caso : casos) {
        // The arguments and the body differ in order: the call takes the payment form before the
        // amount, while the body has monto first. The value returned is the saldo of the answer,
        // 75000, not a figure worked out from the 50000 paid.
        EXPECT_EQ(esperar(repo.registrarPago(IdDeAccion(), QStringLiteral("p-1"), QStringLiteral("efectivo"), 50000,
                                             caso.nota)),
                  75000);
        EXPECT_EQ(backend.lastRequest().rawTarget, "/api/proveedores/p-1/pagos");
        const Json enviado = backend.lastRequest().json();
        // The id changes with each IdDeAccion, so the test checks that it comes first and is not
        // empty, then removes it to compare the rest with a fixed text.
        EXPECT_EQ(enviado.items().begin().key(), "id");
        EXPECT_FALSE(idEnviado(enviado).isEmpty());
        EXPECT_EQ(sinId(enviado), caso.body);
    }

    // A balance sent as the string "75000" is refused, not converted to a number.
    backend.on("POST", "/proveedores/p-2/pagos", FakeResponse::json(201, Json::parse(R"({"saldo": "75000"})")));
    EXPECT_THROW(
        esperar(repo.registrarPago(IdDeAccion(), QStringLiteral("p-2"), QStringLiteral("efectivo"), 1, std::nullopt)),
        FormatoInvalido);
    // A missing balance throws too. Reading it as 0 would tell the user that nothing is owed.
    backend.on("POST", "/proveedores/p-3/pagos", FakeResponse::json(201, Json::object()));
    EXPECT_THROW(
        esperar(repo.registrarPago(IdDeAccion(), QStringLiteral("p-3"), QStringLiteral("efectivo"), 1, std::nullopt)),
        FormatoInvalido);
}

// Kept by a retry of the same payment after a failure; new for another one or once answered.
TEST_F(ProveedoresRepositoryTest, APaymentKeepsItsActionIdForARetryOfTheSamePayment) {
    // One action object is shared by all the payments of this test, because the id kept between
    // attempts lives with it. A new IdDeAccion for each call would hide what is being tested.
    const IdDeAccion accion;
    // Tries a payment and returns the id that was sent. Exceptions are swallowed on purpose: the
    // backend records the request even when it drops the response, and the id is read from that
    // record.
    const auto idDelPago = [&](qint64 monto) {
        try {
            esperar(repo.registrarPago(accion, QStringLiteral("p-1"), QStringLiteral("efectivo"), monto, std::nullopt));
        } catch (const std::exception&) {
        }
        return idEnviado(backend.lastRequest().json());
    };
    backend.on("POST", "/proveedores/p-1/pagos", FakeResponse::drop());
    const QString primero = idDelPago(1000);
    // Without this check, two empty ids would compare equal and the retry below would pass without
    // proving anything.
    ASSERT_FALSE(primero.isEmpty());
    // Same supplier, form, amount and note after a failure: this is a retry, so the id must not
    // change.
    EXPECT_EQ(idDelPago(1000), primero);
    // The amount goes from 1000 to 2000, which makes it another payment with an id of its own,
    // even though the first was never answered.
    EXPECT_NE(idDelPago(2000), primero);
    // From here on the payments are answered, so the next two calls succeed.
    backend.on("POST", "/proveedores/p-1/pagos", FakeResponse::json(201, Json{{"saldo", 0}}));
    const QString pagado = idDelPago(2000);
    // The amount is again 2000, but the previous payment was answered. Repeating it is a second
    // payment and needs a new id, or it would look like a retry of the first.
    EXPECT_NE(idDelPago(2000), pagado);
}

TEST_F(ProveedoresRepositoryTest, APaymentWithoutADeviceIdSendsNothing) {
    // A separate sandbox in which SetUp wrote nothing. With encryption failing as well, a new
    // device id cannot be stored either, so the payment has none to send.
    SecureStoreSandbox vacio;
    vacio.cipherFake->failEncrypt = true;
    // This local variable hides the sinId function inside this test. It still points at the
    // fixture's backend, so any request it sent would be recorded there.
    ProveedoresRepository sinId(ProveedoresApiService(std::make_shared<ApiClient>(backend.baseUrl())), vacio.service());
    EXPECT_THROW(esperar(sinId.registrarPago(IdDeAccion(), QStringLiteral("p-1"), QStringLiteral("efectivo"), 100,
                                             std::nullopt)),
                 secure_store::SecureStoreError);
    // The failure has to come before the network call: a payment must not be sent without its
    // device id.
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ProveedoresRepositoryTest, VerCuentaCorrienteAndComprasCallTheirPaths) {
    backend.on("GET", "/proveedores/p-1", FakeResponse::json(200, Json::parse(kProveedor)));
    EXPECT_EQ(esperar(repo.ver(QStringLiteral("p-1"))).cuit, "30-71234567-8");

    // The balance sits beside the page of movements, not inside it, so the two are read
    // separately. The movement's null note must not make the reading fail.
    backend.on("GET", "/proveedores/p-1/cuenta-corriente", FakeResponse::json(200, Json::parse(R"({"saldo": 125000,
        "movimientos": {"current_page": 1, "last_page": 1, "total": 1, "data": [{"id": "m-1", "tipo": "pago",
        "monto": 25000, "created_at": "2025-04-02T12:00:00Z", "usuario": {"name": "Marta"}, "nota": null}]}})")));
    const ProveedorCuentaCorrienteModel cuenta = esperar(repo.cuentaCorriente(QStringLiteral("p-1")));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/proveedores/p-1/cuenta-corriente");
    EXPECT_EQ(cuenta.saldo, 125000);
    ASSERT_EQ(cuenta.movimientos.data().size(), 1);
    // The name comes from the nested usuario object and is exposed as a flat field.
    EXPECT_EQ(cuenta.movimientos.data()[0].usuarioNombre, "Marta");

    // The purchase has just an id, a total and a payment form. It leaves out estado, which is then
    // read as "completada".
    backend.on(
        "GET", "/proveedores/p-1/compras",
        FakeResponse::json(200, pagina(Json::parse(R"({"id": "c-1", "total": 100, "forma_pago": "efectivo"})"))));
    const PaginatedResponse<CompraModel> compras = esperar(repo.compras(QStringLiteral("p-1")));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/proveedores/p-1/compras");
    ASSERT_EQ(compras.data().size(), 1);
    EXPECT_EQ(compras.data()[0].estado, "completada");
}

TEST_F(ProveedoresRepositoryTest, FailuresAndMalformedAnswersReachTheCaller) {
    backend.on(
        "POST", "/proveedores",
        FakeResponse::json(422, Json::parse(R"({"message": "Datos inválidos", "errors": {"nombre": ["Requerido"]}})")));
    try {
        // An empty form is sent as it is. Checking the required fields is left to the backend,
        // whose 422 comes back as ApiError.
        esperar(repo.crear(Json::object()));
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 422);
    }
    // The page itself is well formed, but its only supplier has nothing except an id, and that
    // fails the whole list.
    backend.on("GET", "/proveedores", FakeResponse::json(200, pagina(Json{{"id", "p-9"}})));
    EXPECT_THROW(esperar(repo.listar(std::nullopt)), FormatoInvalido);
    backend.on("GET", "/proveedores/p-1/cuenta-corriente", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.cuentaCorriente(QStringLiteral("p-1"))), ApiError);
}

}  // namespace
