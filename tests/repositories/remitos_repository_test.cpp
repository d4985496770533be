// The delivery-notes repository against the fake backend and a sandboxed secure store: the new note's body
// with and without a customer, the conversion into a sale, voiding, the reads and the failures.
#include "repositories/remitos_repository.h"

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
using testing_support::SecureStoreSandbox;

namespace {

// The amounts agree: 2 x 50000 = 100000, less the discount of 10000, gives 90000. There is no
// estado key, and a note read without one counts as current.
const char* const kRemito = R"({"id": "r-1", "numero": 31, "total": 90000, "subtotal": 100000, "descuento": 10000,
    "created_at": "2025-04-02T15:30:00Z", "cliente": {"nombre": "Luis"}, "vendedor": {"name": "Ana"},
    "items": [{"articulo": {"descripcion": "Collar"}, "cantidad": 2, "precio_unitario": 50000, "subtotal": 100000}]})";

// Builds a draft line from an article id, which also serves as the description. The prices are
// filled in on purpose: the test of the new note's body can then show that they are not sent.
ItemCantidadDraft linea(const char* id, qint64 cantidad) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = id;
    a.precioVenta = 50000;
    a.precio = 50000;
    return ItemCantidadDraft{a, cantidad};
}

class RemitosRepositoryTest : public ::testing::Test {
protected:
    // Converting a note into a sale sends the stored device id, so it has to be in place before
    // each test.
    void SetUp() override { esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1"))); }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    // Uses api and sandbox, so it must be declared after them. The two API services share the same
    // client.
    RemitosRepository repo{RemitosApiService(api), sandbox.service(), VentasApiService(api)};
};

TEST_F(RemitosRepositoryTest, CrearSendsNoPricesAndTheCustomerOnlyWhenGiven) {
    backend.on("POST", "/remitos", FakeResponse::json(201, Json::parse(kRemito)));
    struct Caso {
        std::optional<QString> cliente;
        const char* body;
    };
    // Without a customer the cliente_id key is left out altogether, not sent as null. The lines
    // keep the order given, a-2 before a-1, and carry only the article and the quantity.
    const Caso casos[] = {
        {QStringLiteral("cl-1"),
         R"({"cliente_id":"cl-1","items":[{"articulo_id":"a-2","cantidad":3},{"articulo_id":"a-1","cantidad":1}]})"},
        {std::nullopt, R"({"items":[{"articulo_id":"a-2","cantidad":3},{"articulo_id":"a-1","cantidad":1}]})"},
    };
    for (const Caso& caso : casos) {
        const RemitoModel remito = esperar(repo.crear(IdDeAccion(), caso.cliente, {linea("a-2", 3), linea("a-1", 1)}));
        // The sample answer has no estado, so this checks that its absence is read as a note still
        // in force.
        EXPECT_TRUE(remito.estaVigente());
        EXPECT_EQ(backend.lastRequest().method, "POST");
        EXPECT_EQ(backend.lastRequest().rawTarget, "/api/remitos");
        EXPECT_TRUE(testing_support::conIdPrimero(backend.lastRequest().json()));
        // The new note's expected body has no device id either, though one is stored; only the
        // conversion sends it.
        EXPECT_EQ(testing_support::sinId(backend.lastRequest().json()), caso.body);
    }
}

TEST_F(RemitosRepositoryTest, ConvertirAVentaAlwaysAsksForAReceiptXWithTheDeviceIdAndReadsTheSale) {
    backend.on(
        "POST", "/remitos/r-1/convertir-venta",
        FakeResponse::json(
            201,
            Json::parse(
                R"({"id": "v-9", "numero": 120, "total": 90000, "forma_pago": "debito", "tipo_comprobante": "X"})")));
    // The answer is the same for both payment forms, so what this loop really tests is the
    // request: the form must pass through while the receipt type stays X.
    for (const char* forma : {"efectivo", "debito"}) {
        const VentaModel venta =
            esperar(repo.convertirAVenta(IdDeAccion(), QStringLiteral("r-1"), QString::fromLatin1(forma)));
        EXPECT_EQ(venta.id, "v-9");
        EXPECT_EQ(backend.lastRequest().rawTarget, "/api/remitos/r-1/convertir-venta");
        EXPECT_TRUE(testing_support::conIdPrimero(backend.lastRequest().json()));
        // The first piece has to be a std::string, because two character pointers cannot be joined
        // with +. For "debito" the result holds "forma_pago":"debito" between the receipt type and
        // the device id.
        EXPECT_EQ(testing_support::sinId(backend.lastRequest().json()),
                  std::string(R"({"tipo_comprobante":"X","forma_pago":")") + forma + R"(","device_id":"dev-1"})");
    }

    // A store with no device id and failing encryption, so the repository can neither read an id
    // nor save a new one.
    SecureStoreSandbox vacio;
    vacio.cipherFake->failEncrypt = true;
    RemitosRepository sinId(RemitosApiService(api), vacio.service(), VentasApiService(api));
    // The loop above has already sent requests to this backend, so the test compares the count
    // before and after instead of expecting none.
    const auto antes = backend.requests().size();
    EXPECT_THROW(esperar(sinId.convertirAVenta(IdDeAccion(), QStringLiteral("r-1"), QStringLiteral("efectivo"))),
                 secure_store::SecureStoreError);
    EXPECT_EQ(backend.requests().size(), antes);
}

TEST_F(RemitosRepositoryTest, ListarVerAndAnularCallTheirPaths) {
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 2, "total": 30})");
    pagina["data"] = Json::array({Json::parse(kRemito)});
    // The route is registered without a query and still answers the request for page=1.
    backend.on("GET", "/remitos", FakeResponse::json(200, pagina));
    const PaginatedResponse<RemitoModel> primera = esperar(repo.listar());
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/remitos?page=1");
    ASSERT_EQ(primera.data().size(), 1);
    // The name is taken from the nested cliente object of the answer.
    EXPECT_EQ(primera.data()[0].clienteNombre, "Luis");

    backend.on("GET", "/remitos/r-1", FakeResponse::json(200, Json::parse(kRemito)));
    EXPECT_EQ(esperar(repo.ver(QStringLiteral("r-1"))).numero, 31);

    // Starts from the current note and adds the state and the time of voiding, as the backend
    // would answer.
    Json anulado = Json::parse(kRemito);
    anulado["estado"] = "anulado";
    anulado["anulado_at"] = "2025-04-03T09:00:00Z";
    backend.on("POST", "/remitos/r-1/anular", FakeResponse::json(200, anulado));
    // The note that comes back is read from the answer, so the caller gets the voided state
    // without asking for it again.
    EXPECT_TRUE(esperar(repo.anular(QStringLiteral("r-1"), QStringLiteral("Cliente canceló"))).estaAnulado());
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/remitos/r-1/anular");
    // Just the reason is sent, with its accent intact and no action id.
    EXPECT_EQ(backend.lastRequest().body, R"({"motivo":"Cliente canceló"})");
}

TEST_F(RemitosRepositoryTest, FailuresAndMalformedAnswersReachTheCaller) {
    // A note already converted gives a 409, which must reach the caller as ApiError and not as a
    // sale.
    backend.on("POST", "/remitos/r-1/convertir-venta", FakeResponse::json(409, Json{{"message", "Ya convertido"}}));
    EXPECT_THROW(esperar(repo.convertirAVenta(IdDeAccion(), QStringLiteral("r-1"), QStringLiteral("efectivo"))),
                 ApiError);
    // With no response the caller cannot tell whether the note was created, so it has to receive
    // the error.
    backend.on("POST", "/remitos", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.crear(IdDeAccion(), std::nullopt, {linea("a-1", 1)})), ApiError);

    // A line without its article fails the note.
    Json malo = Json::parse(kRemito);
    // The rest of the note stays valid, so the throw can only come from the missing article.
    malo["items"][0].erase("articulo");
    backend.on("GET", "/remitos/r-2", FakeResponse::json(200, malo));
    EXPECT_THROW(esperar(repo.ver(QStringLiteral("r-2"))), FormatoInvalido);
}

}  // namespace
