// The purchases repository against the fake backend and a sandboxed secure store: the exact requests, the
// registration's body with its keys in order, the purchases read from realistic answers, and the failures.
#include "repositories/compras_repository.h"

#include "core/network/api_error.h"
#include "services/secure_store/secure_store_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/id_enviado.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::SecureStoreSandbox;

namespace {

// The amounts agree with each other: 5 × 40000 = 200000 and 10 × 5000 = 50000, which add up to
// 250000. Each test parses its own copy, so changing one does not affect another.
const char* const kCompra = R"({"id": "c-1", "total": 250000, "subtotal": 250000, "forma_pago": "transferencia",
    "estado": "completada", "created_at": "2025-04-02T15:30:00Z", "numero_factura": "A-0001-00001234",
    "actualiza_costo": true, "proveedor": {"id": "p-1", "nombre": "Distribuidora Sur"}, "usuario": {"name": "Marta"},
    "items": [{"articulo": {"id": "a-1", "descripcion": "Alimento"}, "cantidad": 5, "precio_unitario": 40000,
               "subtotal": 200000}, {"articulo": {"id": "a-2", "descripcion": "Piedras"}, "cantidad": 10,
               "precio_unitario": 5000, "subtotal": 50000}]})";

// The id doubles as the description. With a cost of 5000 the article says 5001, so a body built
// from the article's price would not match the expected text.
CompraItemDraft linea(const char* id, qint64 cantidad, qint64 costo) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = id;
    a.precioCosto = costo + 1;  // the line's cost is what is sent, not the article's
    return CompraItemDraft{a, cantidad, costo};
}

// The repository is declared last because it takes the backend's URL and the sandbox's service
// when built. It is given no database and no clock, unlike the customers repository, so there is
// no local copy to check here.
class ComprasRepositoryTest : public ::testing::Test {
protected:
    // The id has to be in the store before the first creation, whose expected body names "dev-1".
    void SetUp() override { esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1"))); }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    ComprasRepository repo{ComprasApiService(std::make_shared<ApiClient>(backend.baseUrl())), sandbox.service()};
};

TEST_F(ComprasRepositoryTest, CrearSendsTheKeysInOrderWithTheDeviceIdAndTheLinesInOrder) {
    backend.on("POST", "/compras", FakeResponse::json(201, Json::parse(kCompra)));
    // The lines go in as a-2, then a-1, against the order of their ids, so sorting them on the way
    // would show in the body.
    const CompraModel compra = esperar(repo.crear(IdDeAccion(), true, QStringLiteral("transferencia"),
                                                  {linea("a-2", 10, 5000), linea("a-1", 5, 40000)},
                                                  QStringLiteral("A-0001-00001234"), QStringLiteral("p-1")));
    // These values come from the answer and not from the arguments: the supplier's name was never
    // passed in.
    EXPECT_EQ(compra.id, "c-1");
    EXPECT_EQ(compra.proveedorNombre, "Distribuidora Sur");

    ASSERT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(backend.lastRequest().method, "POST");
    // The raw target includes the "/api" of the base URL, while the paths registered in the fake
    // backend leave it out.
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/compras");
    // The action's id must lead the body; sinId then removes it, since its value differs in each
    // run, and the rest is compared as exact text.
    EXPECT_TRUE(testing_support::conIdPrimero(backend.lastRequest().json()));
    EXPECT_EQ(testing_support::sinId(backend.lastRequest().json()),
              R"({"proveedor_id":"p-1","forma_pago":"transferencia","actualiza_costo":true,)"
              R"("numero_factura":"A-0001-00001234","device_id":"dev-1","items":[)"
              R"({"articulo_id":"a-2","cantidad":10,"precio_unitario":5000},)"
              R"({"articulo_id":"a-1","cantidad":5,"precio_unitario":40000}]})");
}

TEST_F(ComprasRepositoryTest, CrearWithoutInvoiceNumberLeavesOnlyThatKeyOut) {
    backend.on("POST", "/compras", FakeResponse::json(201, Json::parse(kCompra)));
    // An empty invoice number drops its key instead of sending null or "". The other low values
    // must still be sent: a cost of 0 and an actualiza_costo of false.
    esperar(repo.crear(IdDeAccion(), false, QStringLiteral("efectivo"), {linea("a-1", 1, 0)}, QString(),
                       QStringLiteral("p-1")));
    EXPECT_EQ(testing_support::sinId(backend.lastRequest().json()),
              R"({"proveedor_id":"p-1","forma_pago":"efectivo","actualiza_costo":false,"device_id":"dev-1",)"
              R"("items":[{"articulo_id":"a-1","cantidad":1,"precio_unitario":0}]})");
}

TEST_F(ComprasRepositoryTest, ADeviceIdThatCannotBeReadFailsBeforeAnyRequest) {
    SecureStoreSandbox vacio;
    // A separate sandbox, because the fixture's store already holds "dev-1". This one has no
    // device id and its cipher fails to encrypt, so the repository cannot obtain one.
    vacio.cipherFake->failEncrypt = true;
    // This local sinId is a repository, not the helper of the same name. It shares the fixture's
    // backend so that the absence of requests can be checked there.
    ComprasRepository sinId(ComprasApiService(std::make_shared<ApiClient>(backend.baseUrl())), vacio.service());
    EXPECT_THROW(esperar(sinId.crear(IdDeAccion(), true, QStringLiteral("efectivo"), {linea("a-1", 1, 100)}, QString(),
                                     QStringLiteral("p-1"))),
                 secure_store::SecureStoreError);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ComprasRepositoryTest, ListarVerAndAnularCallTheirPaths) {
    // "last_page" is 3 and "total" 41 with a single row in "data", so the page count must come
    // from the envelope and not from the rows received.
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 3, "total": 41})");
    pagina["data"] = Json::array({Json::parse(kCompra)});
    backend.on("GET", "/compras", FakeResponse::json(200, pagina));
    const PaginatedResponse<CompraModel> primera = esperar(repo.listar());
    // Called without arguments, the list asks for the first page explicitly.
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/compras?page=1");
    EXPECT_EQ(primera.lastPage(), 3);
    ASSERT_EQ(primera.data().size(), 1);
    EXPECT_EQ(primera.data()[0].items->size(), 2);

    backend.on("GET", "/compras/c-1", FakeResponse::json(200, Json::parse(kCompra)));
    EXPECT_EQ(esperar(repo.ver(QStringLiteral("c-1"))).numeroFactura, "A-0001-00001234");
    EXPECT_EQ(backend.lastRequest().method, "GET");

    // The state and the reason are changed on a fresh copy, so the voided purchase returned below
    // reflects the answer.
    Json anulada = Json::parse(kCompra);
    anulada["estado"] = "anulada";
    anulada["motivo_anulacion"] = "Factura duplicada";
    backend.on("POST", "/compras/c-1/anular", FakeResponse::json(200, anulada));
    const CompraModel c = esperar(repo.anular(QStringLiteral("c-1"), QStringLiteral("Factura duplicada")));
    EXPECT_TRUE(c.estaAnulada());
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/compras/c-1/anular");
    // Voiding sends the reason alone, with neither an action id nor a device id, unlike a
    // creation.
    EXPECT_EQ(backend.lastRequest().body, R"({"motivo":"Factura duplicada"})");
}

TEST_F(ComprasRepositoryTest, FailuresAndMalformedAnswersReachTheCaller) {
    // A refusal with a 422 and a dropped connection reach the caller as the same type, ApiError;
    // an answer that arrives but cannot be read is a FormatoInvalido.
    backend.on("POST", "/compras/c-1/anular", FakeResponse::json(422, Json{{"message", "Ya está anulada"}}));
    EXPECT_THROW(esperar(repo.anular(QStringLiteral("c-1"), QStringLiteral("x"))), ApiError);
    backend.on("GET", "/compras/c-2", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.ver(QStringLiteral("c-2"))), ApiError);

    // One purchase whose voiding date does not parse fails the whole page.
    Json mala = Json::parse(kCompra);
    mala["anulada_at"] = "no es una fecha";
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 2})");
    // The sound purchase goes first, so the failure has to come from reading the second; the page
    // is not returned with the bad row skipped.
    pagina["data"] = Json::array({Json::parse(kCompra), mala});
    backend.on("GET", "/compras", FakeResponse::json(200, pagina));
    EXPECT_THROW(esperar(repo.listar()), FormatoInvalido);
    // An empty array is valid JSON but not a purchase: it must be refused, not read as a purchase
    // with empty fields.
    backend.on("GET", "/compras/c-3", FakeResponse::json(200, Json::array()));
    EXPECT_THROW(esperar(repo.ver(QStringLiteral("c-3"))), FormatoInvalido);
}

}  // namespace
