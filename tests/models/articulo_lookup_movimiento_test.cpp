// The barcode lookup's answer (own article or suggestion) and the stock movement record.
#include "models/movimiento_stock_model.h"
#include "models/producto_lookup_result.h"

#include <gtest/gtest.h>

namespace {

// Only four keys are given, and they are enough for the nested article to parse. One of the
// malformed cases further down keeps nothing but the id, and that makes the whole lookup fail.
const char* const kArticulo =
    R"({"id": "a-1", "descripcion": "Alimento perro", "precio_costo": 100, "precio_venta": 200})";

TEST(ProductoLookupResultTest, CommerceOriginCarriesTheOwnArticle) {
    Json j = Json::object();
    j["origen"] = "comercio";
    j["articulo"] = Json::parse(kArticulo);
    // A suggestion is supplied on purpose. The null checks below would prove little without it;
    // with it they show that the origin "comercio" makes the parser leave the suggestion's text
    // out of the result.
    j["sugerencia"] = Json::parse(R"({"descripcion": "ignorada"})");
    const auto r = ProductoLookupResult::fromJson(j);
    EXPECT_TRUE(r.esArticuloPropio());
    // ASSERT rather than EXPECT, because the next line dereferences the optional and must not run
    // when it is empty.
    ASSERT_TRUE(r.articulo);
    EXPECT_EQ(r.articulo->id, "a-1");
    EXPECT_EQ(r.descripcion, std::nullopt);
    EXPECT_EQ(r.marca, std::nullopt);
    EXPECT_EQ(r.imagenUrl, std::nullopt);
}

TEST(ProductoLookupResultTest, AnyOtherOriginIsASuggestion) {
    // The article here has a numeric id, which the article parser rejects. The call must still
    // succeed, so for this origin the "articulo" key has to be passed over and not merely parsed
    // and dropped.
    const auto r = ProductoLookupResult::fromJson(Json::parse(R"({"origen": "catalogo_global",
        "sugerencia": {"descripcion": "Alimento gato", "marca": null, "imagen_url": "https://img.example/1.png"},
        "articulo": {"id": 5}})"));
    EXPECT_FALSE(r.esArticuloPropio());
    EXPECT_EQ(r.origen, "catalogo_global");
    EXPECT_EQ(r.articulo, std::nullopt);
    EXPECT_EQ(r.descripcion, "Alimento gato");
    EXPECT_EQ(r.marca, std::nullopt);
    EXPECT_EQ(r.imagenUrl, "https://img.example/1.png");
}

TEST(ProductoLookupResultTest, MalformedAnswersFail) {
    // Each text is well-formed JSON, so Json::parse has no reason to fail and the expected
    // exception comes from the checks in fromJson. The last case has a suggestion of the right
    // shape, which leaves the numeric origin as the fault.
    const char* const casos[] = {
        R"({"articulo": {}})",        // no origin
        R"({"origen": "comercio"})",  // own article missing
        R"({"origen": "comercio", "articulo": null})",
        R"({"origen": "comercio", "articulo": {"id": "a-1"}})",  // the article itself is malformed
        R"({"origen": "externo"})",                              // suggestion missing
        R"({"origen": "externo", "sugerencia": "Alimento"})",
        R"({"origen": "externo", "sugerencia": {"marca": 3}})",
        R"({"origen": 1, "sugerencia": {}})",
    };
    for (const char* caso : casos) {
        SCOPED_TRACE(caso);
        EXPECT_THROW(ProductoLookupResult::fromJson(Json::parse(caso)), FormatoInvalido);
    }
}

TEST(MovimientoStockModelTest, ReadsTheMovementWithItsTimeInLocalTime) {
    const auto m = MovimientoStockModel::fromJson(Json::parse(R"({"id": "m-1", "cantidad": -3, "motivo": "ajuste",
        "nota": "rotura", "usuario": {"name": "Ana"}, "created_at": "2025-03-01T12:00:00Z"})"));
    EXPECT_EQ(m.id, "m-1");
    EXPECT_EQ(m.cantidad, -3);
    EXPECT_EQ(m.motivo, "ajuste");
    EXPECT_EQ(m.nota, "rotura");
    EXPECT_EQ(m.usuarioNombre, "Ana");
    // The time spec is checked on its own because QDateTime equality compares instants and would
    // not notice a value left in UTC. The next line then compares in UTC, so the test gives the
    // same result in whatever zone the machine runs.
    EXPECT_EQ(m.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(m.createdAt.toUTC(), QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));
}

TEST(MovimientoStockModelTest, UserNameIsNullWithoutAUser) {
    // The first fragment gives a null user and the second leaves the key out. The comma is part of
    // the fragment, so the text joined around it stays valid JSON both ways.
    for (const char* usuario : {R"("usuario": null,)", ""}) {
        const auto j = Json::parse(std::string(R"({"id": "m-2", "cantidad": 5, "motivo": "compra", "nota": null,)") +
                                   usuario + R"("created_at": "2025-03-01T12:00:00Z"})");
        const auto m = MovimientoStockModel::fromJson(j);
        EXPECT_EQ(m.usuarioNombre, std::nullopt);
        EXPECT_EQ(m.nota, std::nullopt);
    }
}

TEST(MovimientoStockModelTest, MalformedMovementsFail) {
    // In order: no id, a fractional quantity, no reason, no time, a time that is not a date, a
    // user that is text, and a user whose name is a number. The last two show that an optional
    // user must still have the right shape when present.
    const char* const casos[] = {
        R"({"cantidad": 1, "motivo": "x", "created_at": "2025-03-01T12:00:00Z"})",
        R"({"id": "m", "cantidad": 1.5, "motivo": "x", "created_at": "2025-03-01T12:00:00Z"})",
        R"({"id": "m", "cantidad": 1, "created_at": "2025-03-01T12:00:00Z"})",
        R"({"id": "m", "cantidad": 1, "motivo": "x"})",
        R"({"id": "m", "cantidad": 1, "motivo": "x", "created_at": "hoy"})",
        R"({"id": "m", "cantidad": 1, "motivo": "x", "usuario": "Ana", "created_at": "2025-03-01T12:00:00Z"})",
        R"({"id": "m", "cantidad": 1, "motivo": "x", "usuario": {"name": 4}, "created_at": "2025-03-01T12:00:00Z"})",
    };
    for (const char* caso : casos) {
        SCOPED_TRACE(caso);
        EXPECT_THROW(MovimientoStockModel::fromJson(Json::parse(caso)), FormatoInvalido);
    }
}

}  // namespace
