// The quotes repository against the fake backend and a sandboxed secure store: the exact requests, the bodies'
// keys and order (nulls kept), the records read from realistic answers, and the failures passed on.
#include "repositories/presupuestos_repository.h"

#include "core/network/api_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/id_enviado.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::SecureStoreSandbox;

namespace {

// A valid quote that the tests copy and alter. Its valido_hasta is a bare date with no time, and
// the customer's name sits inside the nested cliente object.
const char* const kPresupuesto = R"({"id": "pr-1", "numero": 31, "total": 171000, "estado": "vigente",
    "cliente_id": "cl-7", "cliente": {"id": "cl-7", "nombre": "Marta Gómez"},
    "items": [{"articulo_id": "a-1", "articulo": {"descripcion": "Alimento 15 kg"}, "cantidad": 2,
               "precio_unitario": 80000, "subtotal": 160000}],
    "valido_hasta": "2025-06-17", "vencido": false})";

const QString kDevice = QStringLiteral("dev-1");

// Gives a fresh copy of the sample quote with its own id and number, so that several quotes in one
// page can be told apart. Since it returns by value, a test can alter or erase keys without
// touching the others.
Json presupuesto(const char* id, qint64 numero) {
    Json p = Json::parse(kPresupuesto);
    p["id"] = id;
    p["numero"] = numero;
    return p;
}

class PresupuestosRepositoryTest : public ::testing::Test {
protected:
    // Converting a quote puts the stored device id in its body, so it is written before each test.
    // Waiting with esperar makes sure the write has finished when the test starts.
    void SetUp() override { esperar(sandbox.store->write(SecureStorageService::kDeviceId, kDevice)); }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    // Needs backend, sandbox and api built before it, so it stays last. Both API services share
    // the one ApiClient and therefore the same base URL.
    PresupuestosRepository repo{PresupuestosApiService(api), sandbox.service(), VentasApiService(api)};
};

TEST_F(PresupuestosRepositoryTest, ListarAsksForTheFirstPageAndOneBadQuoteFailsIt) {
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 3, "total": 41})");
    // The numbers go down, 31 then 30, so checking the second entry for 30 also shows that the
    // backend's order is kept.
    pagina["data"] = Json::array({presupuesto("pr-1", 31), presupuesto("pr-2", 30)});
    backend.on("GET", "/presupuestos", FakeResponse::json(200, pagina));
    const PaginatedResponse<PresupuestoModel> primera = esperar(repo.listar());
    EXPECT_EQ(backend.lastRequest().method, "GET");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/presupuestos?page=1");
    EXPECT_EQ(primera.lastPage(), 3);
    ASSERT_EQ(primera.data().size(), 2);
    EXPECT_EQ(primera.data()[1].numero, 30);

    // Only the second quote loses its number, yet the whole call must throw instead of returning
    // the one good quote. Registering the path again replaces its earlier answer.
    pagina["data"][1].erase("numero");
    backend.on("GET", "/presupuestos", FakeResponse::json(200, pagina));
    EXPECT_THROW(esperar(repo.listar()), FormatoInvalido);
}

TEST_F(PresupuestosRepositoryTest, VerReadsTheQuote) {
    backend.on("GET", "/presupuestos/pr-1", FakeResponse::json(200, presupuesto("pr-1", 31)));
    const PresupuestoModel p = esperar(repo.ver("pr-1"));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/presupuestos/pr-1");
    EXPECT_EQ(p.clienteNombre, "Marta Gómez");
    // The text "2025-06-17" must come out as that same calendar day, with no shift from a time
    // zone.
    EXPECT_EQ(p.validoHasta, QDate(2025, 6, 17));
}

TEST_F(PresupuestosRepositoryTest, ANewQuoteKeepingListPricesSendsNoPriceAndItsNullsStay) {
    backend.on("POST", "/presupuestos", FakeResponse::json(201, presupuesto("pr-9", 32)));
    // Each line has two equal amounts and false as its last argument, and its body carries no
    // precio_unitario. The flag matters: the same 80000 and 80000 with true, in the PUT test, does
    // send the price.
    const QList<LineaPresupuesto> lineas = {LineaPresupuesto::deFormulario("a-1", 2, 80000, 80000, false),
                                            LineaPresupuesto::deFormulario("a-2", 1, 30000, 30000, false)};
    // The two empty optionals are the customer and the days of validity. The note holds only
    // spaces and a line break, so trimming leaves nothing and it is sent as null, not as an empty
    // string.
    const PresupuestoModel p =
        esperar(repo.crear(IdDeAccion(), std::nullopt, std::nullopt, lineas, QStringLiteral("   \n "), 0.0));
    EXPECT_EQ(p.id, "pr-9");
    ASSERT_EQ(backend.requests().size(), 1);
    const FakeRequest& r = backend.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.rawTarget, "/api/presupuestos");
    EXPECT_TRUE(testing_support::conIdPrimero(r.json()));
    // Absent values stay in the body as null instead of being left out. The discount must be
    // written 0.0: as an integer it would print as 0 and the text would differ.
    EXPECT_EQ(testing_support::sinId(r.json()),
              R"({"cliente_id":null,"dias_validez":null,"observaciones":null,"descuento_porcentaje":0.0,)"
              R"("items":[{"articulo_id":"a-1","cantidad":2},{"articulo_id":"a-2","cantidad":1}]})");
}

TEST_F(PresupuestosRepositoryTest, TheSameQuoteSavedAgainSendsEveryPriceWithPut) {
    backend.on("PUT", "/presupuestos/pr-1", FakeResponse::json(200, presupuesto("pr-1", 31)));
    // With true each line sends its price, even a-1 where both amounts are 80000. For a-2 the
    // amounts differ, 30000 and 27500, and the body shows that the fourth argument is the one
    // sent.
    const QList<LineaPresupuesto> lineas = {LineaPresupuesto::deFormulario("a-1", 2, 80000, 80000, true),
                                            LineaPresupuesto::deFormulario("a-2", 1, 30000, 27500, true)};
    // The note loses its outer spaces but keeps the inner one: "  Entrega sábado " becomes
    // "Entrega sábado". Unlike crear, this call takes no IdDeAccion.
    esperar(repo.actualizar("pr-1", QStringLiteral("cl-7"), 15, lineas, QStringLiteral("  Entrega sábado "), 12.5));
    const FakeRequest& r = backend.lastRequest();
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.rawTarget, "/api/presupuestos/pr-1");
    // The raw body is compared whole, without removing an id first, so an action id added to the
    // update would fail here.
    EXPECT_EQ(r.body, R"({"cliente_id":"cl-7","dias_validez":15,"observaciones":"Entrega sábado",)"
                      R"("descuento_porcentaje":12.5,"items":[{"articulo_id":"a-1","cantidad":2,)"
                      R"("precio_unitario":80000},{"articulo_id":"a-2","cantidad":1,"precio_unitario":27500}]})");
}

TEST_F(PresupuestosRepositoryTest, VoidDuplicateAndLinkCallTheirPaths) {
    // The backend answers a void with the full quote in its new state, so the sample is altered to
    // match.
    Json anulado = presupuesto("pr-1", 31);
    anulado["estado"] = "anulado";
    anulado["motivo_anulacion"] = "El cliente desistió";
    backend.on("POST", "/presupuestos/pr-1/anular", FakeResponse::json(200, anulado));
    const PresupuestoModel p = esperar(repo.anular("pr-1", QStringLiteral("El cliente desistió")));
    // The reason is the only key sent. This action carries no action id, unlike duplicating or
    // converting.
    EXPECT_EQ(backend.lastRequest().body, R"({"motivo":"El cliente desistió"})");
    EXPECT_EQ(p.etiquetaEstado(), "Anulado");
    EXPECT_EQ(p.motivoAnulacion, "El cliente desistió");

    // The answer has number 33 while the quote being copied has 31, so the result must come from
    // the answer and not from the original.
    backend.on("POST", "/presupuestos/pr-1/duplicar", FakeResponse::json(201, presupuesto("pr-10", 33)));
    EXPECT_EQ(esperar(repo.duplicar(IdDeAccion(), "pr-1")).numero, 33);
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/presupuestos/pr-1/duplicar");
    // Only the person's action.
    EXPECT_TRUE(testing_support::conIdPrimero(backend.lastRequest().json()));
    // Together with the check above, a size of one proves that the id is the whole body.
    EXPECT_EQ(backend.lastRequest().json().size(), 1u);

    backend.on("POST", "/presupuestos/pr-1/enlace",
               FakeResponse::json(200, Json::parse(R"({"enlace": "https://p.example.test/q/abc",
                   "texto": "Hola Marta", "whatsapp": "https://wa.me/5493415550101?text=Hola%20Marta"})")));
    const EnlacePresupuesto e = esperar(repo.enlace("pr-1"));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/presupuestos/pr-1/enlace");
    // The link is requested with a POST that has no body at all, not even an empty JSON object.
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());
    // The link must keep its percent-encoding as received: decoding %20 into a space would change
    // it and fail this comparison.
    EXPECT_EQ(e.whatsapp, "https://wa.me/5493415550101?text=Hola%20Marta");

    // This answer has the link and the text but no whatsapp key. The field is required, so the
    // call throws instead of returning a partly filled result.
    backend.on("POST", "/presupuestos/pr-2/enlace",
               FakeResponse::json(200, Json::parse(R"({"enlace": "https://p.example.test/q/x", "texto": "Hola"})")));
    EXPECT_THROW(esperar(repo.enlace("pr-2")), FormatoInvalido);
}

TEST_F(PresupuestosRepositoryTest, ConvertingSendsReceiptXThePaymentAndTheDeviceInOrder) {
    backend.on("POST", "/presupuestos/pr-1/convertir-venta",
               FakeResponse::json(201, Json::parse(R"({"id": "v-5", "numero": 15, "total": 171000,
                   "forma_pago": "transferencia", "tipo_comprobante": "X"})")));
    // The caller gives just the quote and the payment form. The repository adds the receipt type X
    // itself and takes dev-1 from the store filled in SetUp.
    const VentaModel venta = esperar(repo.convertirAVenta(IdDeAccion(), "pr-1", QStringLiteral("transferencia")));
    EXPECT_EQ(venta.id, "v-5");
    EXPECT_EQ(venta.numero, 15);
    const FakeRequest& r = backend.lastRequest();
    EXPECT_EQ(r.rawTarget, "/api/presupuestos/pr-1/convertir-venta");
    EXPECT_TRUE(testing_support::conIdPrimero(r.json()));
    // Text comparison again fixes the order: receipt type, payment form, then device id, after the
    // action id has been taken out.
    EXPECT_EQ(testing_support::sinId(r.json()),
              R"({"tipo_comprobante":"X","forma_pago":"transferencia","device_id":"dev-1"})");
}

TEST_F(PresupuestosRepositoryTest, FailuresReachTheCaller) {
    backend.on("POST", "/presupuestos", FakeResponse::json(422, Json::parse(R"({"message": "Datos inválidos",
                   "errors": {"items": ["Agregá al menos un artículo"]}})")));
    try {
        // The list of lines is empty and the request still goes out: the 422 checked below comes
        // from the backend, so the repository does not refuse an empty quote by itself.
        esperar(repo.crear(IdDeAccion(), std::nullopt, 15, {}, QString(), 0.0));
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 422);
    }
    // The fixture's store holds a device id, so the conversion gets as far as the network and
    // fails there with ApiError.
    backend.on("POST", "/presupuestos/pr-1/convertir-venta", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.convertirAVenta(IdDeAccion(), "pr-1", QStringLiteral("efectivo"))), ApiError);
    // The backend says the sale was created but sends only its id, which cannot be read as a sale.
    // An exception here is therefore no proof that nothing was created.
    backend.on("POST", "/presupuestos/pr-2/convertir-venta", FakeResponse::json(201, Json{{"id", "v-9"}}));
    EXPECT_THROW(esperar(repo.convertirAVenta(IdDeAccion(), "pr-2", QStringLiteral("efectivo"))), FormatoInvalido);
    // A conflict such as voiding a quote already converted arrives as ApiError, the same type as a
    // validation error.
    backend.on("POST", "/presupuestos/pr-1/anular", FakeResponse::json(409, Json{{"message", "Ya convertido"}}));
    EXPECT_THROW(esperar(repo.anular("pr-1", QStringLiteral("x"))), ApiError);
}

}  // namespace
