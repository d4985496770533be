// The article record read strictly from JSON: the price in effect, truncated numbers, the lenient VAT rate,
// dates kept as written, and the keys that are only checked.
#include "core/formato/paginated_response.h"
#include "models/articulo_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses a new record on each call, so a test can change its copy without affecting the others.
// The price in effect equals the promotional price and differs from the sale price, which lets the
// tests tell which of them was read.
Json articulo() {
    return Json::parse(R"({"id": "a-1", "descripcion": "Alimento perro adulto", "codigo_barras": "7790001",
        "codigo_interno": "INT-1", "marca": "Nutrican", "rubro": "Alimentos", "imagen_url": null,
        "precio_costo": 60000, "precio_venta": 100000, "precio_promocional": 85000,
        "promocion_desde": "2025-03-01T10:00:00Z", "promocion_hasta": "2025-03-31 23:59:59",
        "stock_actual": 12, "stock_minimo": 3, "activo": true, "alicuota_iva": 10.5,
        "precio_vigente": 85000, "promocion_vigente": true})");
}

// Takes the record by value and returns the changed copy, so the caller's object stays as it was
// and calls can be nested to change several keys. The key is overwritten if present and added if
// not.
Json con(Json base, const char* clave, Json valor) {
    base[clave] = std::move(valor);
    return base;
}

// The counterpart of con for testing an absent key, which is a different input from a key set to
// null. It also works on its own copy.
Json sin(Json base, const char* clave) {
    base.erase(clave);
    return base;
}

TEST(ArticuloModelTest, ReadsEveryField) {
    const ArticuloModel a = ArticuloModel::fromJson(articulo());
    EXPECT_EQ(a.id, "a-1");
    EXPECT_EQ(a.descripcion, "Alimento perro adulto");
    EXPECT_EQ(a.codigoBarras, "7790001");
    EXPECT_EQ(a.marca, "Nutrican");
    EXPECT_EQ(a.rubro, "Alimentos");
    EXPECT_EQ(a.imagenUrl, std::nullopt);
    EXPECT_EQ(a.precioCosto, 60000);
    EXPECT_EQ(a.precioVenta, 100000);
    EXPECT_EQ(a.precioPromocional, 85000);
    EXPECT_EQ(a.stockActual, 12);
    EXPECT_EQ(a.stockMinimo, 3);
    EXPECT_DOUBLE_EQ(a.alicuotaIva, 10.5);
    // The value comes from "precio_vigente" and not from "precio_venta", which is 100000 in this
    // record.
    EXPECT_EQ(a.precio, 85000);
    EXPECT_TRUE(a.promocionVigente);

    // Kept as written: an instant stays in UTC, a text without zone is that wall-clock time.
    ASSERT_TRUE(a.promocionDesde);
    // The spec is asserted because comparing instants alone would not reveal a conversion to local
    // time. Code that displays this value has to convert it, unlike the stock movement's time,
    // which arrives already local.
    EXPECT_EQ(a.promocionDesde->timeSpec(), Qt::UTC);
    EXPECT_EQ(a.promocionDesde->time(), QTime(10, 0));
    ASSERT_TRUE(a.promocionHasta);
    EXPECT_EQ(a.promocionHasta->time(), QTime(23, 59, 59));
    EXPECT_EQ(a.promocionHasta->date(), QDate(2025, 3, 31));
}

TEST(ArticuloModelTest, OptionalKeysFallBackToTheirDefaults) {
    // The smallest record the parser accepts: removing any of these is a matter for the
    // required-key checks, while everything else has a default or becomes null.
    const Json minimo =
        Json::parse(R"({"id": "a-2", "descripcion": "Collar", "precio_costo": 100, "precio_venta": 250})");
    const ArticuloModel a = ArticuloModel::fromJson(minimo);
    EXPECT_EQ(a.codigoBarras, std::nullopt);
    EXPECT_EQ(a.precioPromocional, std::nullopt);
    EXPECT_EQ(a.promocionDesde, std::nullopt);
    EXPECT_EQ(a.stockActual, std::nullopt);
    EXPECT_EQ(a.stockMinimo, std::nullopt);
    EXPECT_DOUBLE_EQ(a.alicuotaIva, 21.0);
    // With no price in effect given, the sale price of 250 takes its place, so this field always
    // has a value even though the promotional price is null.
    EXPECT_EQ(a.precio, 250);
    EXPECT_FALSE(a.promocionVigente);

    // Checked-only keys may be null.
    EXPECT_NO_THROW(ArticuloModel::fromJson(con(con(minimo, "codigo_interno", nullptr), "activo", nullptr)));
}

TEST(ArticuloModelTest, PriceInEffectIsPrecioVigenteElseTheSalePrice) {
    // Without "precio_vigente" the sale price counts, whatever the promotion fields say.
    EXPECT_EQ(ArticuloModel::fromJson(sin(articulo(), "precio_vigente")).precio, 100000);
    // An explicit null counts the same as an absent key, although the record still has a running
    // promotion at 85000.
    EXPECT_EQ(ArticuloModel::fromJson(con(articulo(), "precio_vigente", nullptr)).precio, 100000);
    // 90000.9 gives 90000, where rounding would give 90001.
    EXPECT_EQ(ArticuloModel::fromJson(con(articulo(), "precio_vigente", 90000.9)).precio, 90000);
    // The fallback covers only null and absence. A number written as text is an error here, so a
    // wrong type cannot quietly turn into the sale price.
    EXPECT_THROW(ArticuloModel::fromJson(con(articulo(), "precio_vigente", "90000")), FormatoInvalido);
}

TEST(ArticuloModelTest, LooseNumbersAreTruncatedTowardZero) {
    // The negative stock is the telling case: -3.9 becomes -3, whereas rounding down or to the
    // nearest would give -4. Likewise 10.7 becomes 10 and not 11.
    const ArticuloModel a = ArticuloModel::fromJson(
        con(con(con(articulo(), "precio_promocional", 10.7), "stock_actual", -3.9), "stock_minimo", 2.5));
    EXPECT_EQ(a.precioPromocional, 10);
    EXPECT_EQ(a.stockActual, -3);
    EXPECT_EQ(a.stockMinimo, 2);
}

TEST(ArticuloModelTest, VatRateIsReadFromAnyNumberOrNumericText) {
    struct Caso {
        const char* nombre;
        std::optional<Json> valor;  // none: the key is absent
        double esperado;
    };
    // The rate is the one number here that never fails the record: whatever cannot be read as a
    // finite number becomes 21. The boolean must not be taken as 1, a decimal comma is not
    // understood, and "nan" is refused even though common text-to-number routines accept it.
    const Caso casos[] = {
        {"numero decimal", Json(10.5), 10.5},     {"numero entero", Json(27), 27.0},
        {"texto numerico", Json("10.5"), 10.5},   {"texto con blancos", Json(" 10.5 "), 10.5},
        {"texto no numerico", Json("abc"), 21.0}, {"texto con coma", Json("10,5"), 21.0},
        {"texto vacio", Json(""), 21.0},          {"nulo", Json(nullptr), 21.0},
        {"ausente", std::nullopt, 21.0},          {"booleano", Json(true), 21.0},
        {"objeto", Json::object(), 21.0},         {"no finito", Json("nan"), 21.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Json j = c.valor ? con(articulo(), "alicuota_iva", *c.valor) : sin(articulo(), "alicuota_iva");
        // Zero is not an expected result of any case, so a value that was never assigned could not
        // pass for a correct one.
        double leido = 0;
        // The assignment sits inside the macro so that an exception is reported under the current
        // case's name. Being an ASSERT, it also ends the test there, and the remaining cases do
        // not run.
        ASSERT_NO_THROW(leido = ArticuloModel::fromJson(j).alicuotaIva);
        EXPECT_DOUBLE_EQ(leido, c.esperado);
    }
}

TEST(ArticuloModelTest, AWrongTypeOrAMissingRequiredKeyFailsTheRecord) {
    struct Caso {
        const char* clave;
        std::optional<Json> valor;  // none: the key is removed
    };
    // The cost 100.5 fails here although a promotional price of 10.7 is accepted and truncated:
    // cost must be a whole number, while the promotional price and the stock figures take any
    // number. None of them accepts text. "codigo_interno" and "activo" are listed because their
    // types are enforced even though no test reads them back.
    const Caso casos[] = {
        {"id", std::nullopt},
        {"id", Json(7)},
        {"descripcion", Json(nullptr)},
        {"codigo_interno", Json(123)},
        {"activo", Json("1")},
        {"activo", Json(1)},
        {"precio_venta", Json("100")},
        {"precio_venta", std::nullopt},
        {"precio_costo", Json(100.5)},
        {"precio_promocional", Json("850")},
        {"stock_actual", Json("12")},
        {"codigo_barras", Json(7790001)},
        {"promocion_desde", Json("ayer")},
        {"promocion_vigente", Json("true")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + " = " + (c.valor ? c.valor->dump() : "(ausente)"));
        const Json j = c.valor ? con(articulo(), c.clave, *c.valor) : sin(articulo(), c.clave);
        // A plain EXPECT_THROW would not give access to the exception, and the path it carries is
        // part of what is checked. ADD_FAILURE records the failure without throwing, so the loop
        // goes on to the next case.
        try {
            ArticuloModel::fromJson(j);
            ADD_FAILURE() << "se aceptó";
        } catch (const FormatoInvalido& e) {
            // For a key at the top level the path is just the key's name. This ties each failure
            // to the key that was altered and not to some other fault in the record.
            EXPECT_EQ(e.ruta(), c.clave);
        }
    }
}

TEST(ArticuloModelTest, OneBadElementFailsTheWholePage) {
    Json pagina = Json::object();
    // The bad record stands between two good ones, so neither a parser that skips it nor one that
    // looks only at the first element would pass.
    pagina["data"] = Json::array({articulo(), con(articulo(), "precio_venta", "100"), articulo()});
    pagina["current_page"] = 1;
    pagina["last_page"] = 3;
    pagina["total"] = 41;
    try {
        PaginatedResponse<ArticuloModel>::fromJson(pagina, &ArticuloModel::fromJson);
        ADD_FAILURE() << "se aceptó";
    } catch (const FormatoInvalido& e) {
        // The page puts its own position in front of the record's path. The index counts from
        // zero, so data[1] is the second article.
        EXPECT_EQ(e.ruta(), "data[1].precio_venta");
    }

    // Repairing that single element makes the same page parse, which shows that nothing else in it
    // was at fault.
    pagina["data"][1] = articulo();
    const auto ok = PaginatedResponse<ArticuloModel>::fromJson(pagina, &ArticuloModel::fromJson);
    // The size is the number of records in this page, 3, and not the reported total of 41.
    EXPECT_EQ(ok.data().size(), 3);
    EXPECT_EQ(ok.lastPage(), 3);
}

}  // namespace
