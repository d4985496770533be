// The credit-notes repository against the fake backend: the exact requests, the body's keys and order, the
// credit notes read from realistic answers, and the answers that fail an operation.
#include "repositories/notas_credito_repository.h"

#include "core/network/api_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/id_enviado.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// The amounts agree: 2 x 50000 = 100000 and 1 x 50000 = 50000 make the total of 150000. Tests
// parse this text afresh each time, so one that erases a key changes its own copy only.
const char* const kNota = R"({"id": "nc-1", "numero": 7, "total": 150000, "subtotal": 150000,
    "motivo": "Talle equivocado", "created_at": "2025-03-10T13:45:00Z", "venta": {"id": "v-1", "numero": 42},
    "cliente": null, "vendedor": {"name": "Ana"},
    "items": [{"venta_item_id": "vi-1", "articulo": {"descripcion": "Collar"}, "cantidad": 2, "precio_unitario": 50000,
               "subtotal": 100000},
              {"venta_item_id": "vi-2", "articulo": {"descripcion": "Correa"}, "cantidad": 1, "precio_unitario": 50000,
               "subtotal": 50000}]})";

class NotasCreditoRepositoryTest : public ::testing::Test {
protected:
    FakeBackend backend;
    // Members are built in declaration order, and this initializer calls backend.baseUrl(), so
    // backend must stay declared first. GoogleTest builds a new fixture for each test, so routes
    // and recorded requests do not carry over.
    NotasCreditoRepository repo{NotasCreditoApiService(std::make_shared<ApiClient>(backend.baseUrl()))};
};

TEST_F(NotasCreditoRepositoryTest, CrearSendsTheReasonThenTheLinesInOrderAndReadsTheCreditNote) {
    // Routes are registered without the /api prefix, which shows up only in the recorded
    // rawTarget.
    backend.on("POST", "/ventas/v-1/notas-credito", FakeResponse::json(201, Json::parse(kNota)));
    // The lines go in as vi-2 then vi-1, the reverse of the answer's order, so a body that sorted
    // them would fail the comparison below.
    const NotaCreditoModel nota =
        esperar(repo.crear(IdDeAccion(), "v-1", {{"vi-2", 1}, {"vi-1", 2}}, QStringLiteral("Talle equivocado")));
    EXPECT_EQ(nota.id, "nc-1");
    EXPECT_EQ(nota.ventaNumero, 42);
    // ASSERT stops the test here when items is empty; with EXPECT the next line would still
    // dereference it.
    ASSERT_TRUE(nota.items);
    EXPECT_EQ(nota.items->size(), 2);

    // One request in total: creating the note must not trigger a reload or any second call.
    ASSERT_EQ(backend.requests().size(), 1);
    const FakeRequest& r = backend.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.rawTarget, "/api/ventas/v-1/notas-credito");
    // Exactly these keys after the person's action's "id": no price, no device id.
    EXPECT_TRUE(testing_support::conIdPrimero(r.json()));
    // The body is compared as text, so the order of keys and lines counts as much as their values.
    // The two adjacent literals join into one string.
    EXPECT_EQ(testing_support::sinId(r.json()),
              R"({"motivo":"Talle equivocado","items":[{"venta_item_id":"vi-2","cantidad":1},)"
              R"({"venta_item_id":"vi-1","cantidad":2}]})");
}

TEST_F(NotasCreditoRepositoryTest, PorVentaReadsAPlainListAndAnObjectFails) {
    backend.on("GET", "/ventas/v-1/notas-credito", FakeResponse::json(200, Json::array({Json::parse(kNota)})));
    const QList<NotaCreditoModel> notas = esperar(repo.porVenta("v-1"));
    ASSERT_EQ(notas.size(), 1);
    EXPECT_EQ(notas[0].numero, 7);
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/ventas/v-1/notas-credito");

    // A sale without credit notes is a valid answer and gives an empty list, not an error.
    backend.on("GET", "/ventas/v-2/notas-credito", FakeResponse::json(200, Json::array()));
    EXPECT_EQ(esperar(repo.porVenta("v-2")), QList<NotaCreditoModel>());

    // The same note wrapped in a page object, the shape listar reads, is refused here because
    // porVenta takes a bare array.
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
    pagina["data"] = Json::array({Json::parse(kNota)});
    backend.on("GET", "/ventas/v-3/notas-credito", FakeResponse::json(200, pagina));
    EXPECT_THROW(esperar(repo.porVenta("v-3")), FormatoInvalido);

    // One malformed credit note fails the whole list.
    Json mala = Json::parse(kNota);
    // The first note in the answer stays whole and only the second loses a subtotal, so the throw
    // shows that a bad note is not silently dropped from the result.
    mala["items"][0].erase("subtotal");
    backend.on("GET", "/ventas/v-4/notas-credito", FakeResponse::json(200, Json::array({Json::parse(kNota), mala})));
    EXPECT_THROW(esperar(repo.porVenta("v-4")), FormatoInvalido);
}

TEST_F(NotasCreditoRepositoryTest, ListarAsksForTheFirstPage) {
    // The page claims 4 pages but carries a single note, so a lastPage worked out from the data
    // instead of read from last_page would fail.
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 4, "total": 61})");
    pagina["data"] = Json::array({Json::parse(kNota)});
    backend.on("GET", "/notas-credito", FakeResponse::json(200, pagina));
    const PaginatedResponse<NotaCreditoModel> primera = esperar(repo.listar());
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/notas-credito?page=1");
    EXPECT_EQ(primera.lastPage(), 4);
    ASSERT_EQ(primera.data().size(), 1);
    EXPECT_EQ(primera.data()[0].motivo, "Talle equivocado");
}

TEST_F(NotasCreditoRepositoryTest, FailuresReachTheCaller) {
    backend.on(
        "POST", "/ventas/v-1/notas-credito",
        FakeResponse::json(
            422,
            Json::parse(R"({"message": "Cantidad inválida", "errors": {"items.0.cantidad": ["Excede lo vendido"]}})")));
    // A plain EXPECT_THROW could not look at the status, hence the try block. FAIL covers the case
    // where crear returns normally.
    try {
        esperar(repo.crear(IdDeAccion(), "v-1", {{"vi-1", 9}}, QStringLiteral("Falla")));
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 422);
    }
    // A dropped response surfaces as ApiError just like the 422, so a caller can handle both with
    // one catch.
    backend.on("POST", "/ventas/v-2/notas-credito", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.crear(IdDeAccion(), "v-2", {{"vi-1", 1}}, QStringLiteral("Falla"))), ApiError);
    // A 201 is not enough on its own: a note holding just an id cannot be read, and the call
    // throws even though the backend accepted the request.
    backend.on("POST", "/ventas/v-3/notas-credito", FakeResponse::json(201, Json{{"id", "nc-9"}}));
    EXPECT_THROW(esperar(repo.crear(IdDeAccion(), "v-3", {{"vi-1", 1}}, QStringLiteral("Falla"))), FormatoInvalido);
}

}  // namespace
