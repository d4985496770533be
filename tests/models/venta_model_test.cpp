// The sales records read strictly: every field, the defaults of absent keys, and the shapes that fail a record.
#include "models/estadistica_mensual_model.h"
#include "models/producto_mas_vendido_model.h"
#include "models/venta_estadisticas_model.h"
#include "models/venta_item_model.h"
#include "models/venta_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Feeds JSON to the `fromJson` readers for sales, sale lines, period statistics, months and best
// sellers, and checks either the values read or that `FormatoInvalido` is thrown. Two sale texts
// serve as bases: a full one, where breaking one key must fail the record, and a minimal one,
// where adding one key must change one thing. The `con` helper parses a base and replaces a single
// key, so the cause of each result is known. The tests share only these constant texts, so they
// can run in any order.
const char* const kVentaCompleta = R"({
    "id": "v-1", "numero": 15, "total": 123450, "forma_pago": "tarjeta", "estado": "anulada",
    "tipo_comprobante": "F", "created_at": "2025-01-15T15:30:00Z", "anulada_at": "2025-01-16T10:00:00-03:00",
    "subtotal": 130000, "descuento": 6550, "vendedor": {"id": 3, "name": "Ana"}, "cliente": {"nombre": "Luis"},
    "motivo_anulacion": "Error de carga",
    "items": [{"id": "i-1", "articulo": {"descripcion": "Collar", "alicuota_iva": "10.5"}, "cantidad": 2,
               "precio_unitario": 50000, "subtotal": 100000}],
    "point_cobro": {"estado": "aprobado"},
    "comprobante_arca": {"id": "f-1", "letra": "B", "tipo": 6, "punto_venta": 3, "importe_total": 123450,
                         "importe_neto": 102025, "estado": "autorizado"}
})";

// Holds just the five keys a sale cannot lack. "numero" is present but null: the key itself is
// required, while its value may be none.
const char* const kVentaMinima =
    R"({"id": "v-2", "numero": null, "total": 0, "forma_pago": "efectivo", "tipo_comprobante": "X"})";

// Parses the text anew on each call, so a change made for one case cannot reach the next. The key
// is added when the base lacks it and overwritten when it has it.
Json con(const char* base, const char* clave, Json valor) {
    Json json = Json::parse(base);
    json[clave] = std::move(valor);
    return json;
}

TEST(VentaModelTest, ReadsEveryFieldAndConvertsTheCreationTimeToLocalTime) {
    const VentaModel v = VentaModel::fromJson(Json::parse(kVentaCompleta));
    EXPECT_EQ(v.id, "v-1");
    EXPECT_EQ(v.numero, 15);
    EXPECT_EQ(v.total, 123450);
    EXPECT_EQ(v.formaPago, "tarjeta");
    EXPECT_TRUE(v.estaAnulada());
    ASSERT_TRUE(v.createdAt);
    // The comparison below is between instants, so it would also pass for a time left in UTC. This
    // check is the one that proves the conversion to local time.
    EXPECT_EQ(v.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(*v.createdAt, QDateTime(QDate(2025, 1, 15), QTime(15, 30), Qt::UTC));
    EXPECT_EQ(v.subtotal, 130000);
    EXPECT_EQ(v.descuento, 6550);
    EXPECT_EQ(v.vendedorNombre, QStringLiteral("Ana"));
    EXPECT_EQ(v.clienteNombre, QStringLiteral("Luis"));
    EXPECT_EQ(v.motivoAnulacion, QStringLiteral("Error de carga"));
    ASSERT_TRUE(v.items);
    // The rate arrives as the text "10.5" and must come out as the number 10.5. The braces follow
    // the field order: id, description, quantity, unit price, subtotal, rate.
    EXPECT_EQ(*v.items, (QList<VentaItemModel>{{"i-1", "Collar", 2, 50000, 100000, 10.5}}));
    EXPECT_TRUE(v.cobradaConMercadoPago);
    ASSERT_TRUE(v.comprobanteArca);
    EXPECT_EQ(v.comprobanteArca->id, "f-1");
    EXPECT_TRUE(v.comprobanteArca->autorizado());
    EXPECT_FALSE(v.pendienteSync);
}

TEST(VentaModelTest, AbsentOrNullOptionalKeysTakeTheirDefaults) {
    const VentaModel minima = VentaModel::fromJson(Json::parse(kVentaMinima));
    EXPECT_EQ(minima.numero, std::nullopt);  // as a sale kept offline has it
    EXPECT_EQ(minima.estado, "completada");
    EXPECT_FALSE(minima.estaAnulada());
    // Each operand counts as true when it holds something, so a single check covers all eight. An
    // empty list of lines in place of none would fail it too.
    EXPECT_FALSE(minima.createdAt || minima.subtotal || minima.descuento || minima.vendedorNombre ||
                 minima.clienteNombre || minima.motivoAnulacion || minima.items || minima.comprobanteArca);
    EXPECT_FALSE(minima.cobradaConMercadoPago);

    Json nulos = Json::parse(kVentaMinima);
    // Sets the optional keys to an explicit null; comparing the whole record with the one read
    // from absent keys shows that both spellings mean the same.
    for (const char* clave : {"estado", "created_at", "anulada_at", "subtotal", "descuento", "vendedor", "cliente",
                              "motivo_anulacion", "items", "point_cobro", "comprobante_arca"})
        nulos[clave] = nullptr;
    EXPECT_EQ(VentaModel::fromJson(nulos), minima);

    // Anything but an object as the voucher is no voucher; an empty list of lines is a list.
    for (const Json& comprobante : {Json("F-0001"), Json::array(), Json(3)})
        EXPECT_FALSE(VentaModel::fromJson(con(kVentaMinima, "comprobante_arca", comprobante)).comprobanteArca);
    // The right side is a list with no elements, which differs from no list at all, so a reader
    // that turned [] into none would fail here.
    EXPECT_EQ(VentaModel::fromJson(con(kVentaMinima, "items", Json::array())).items, QList<VentaItemModel>());
    // Of the states tried in these tests only "aprobado" marks the sale as collected. An object
    // with no state, another state or a null one leaves the flag false without failing the record.
    for (const Json& cobro : {Json::object(), Json{{"estado", "pendiente"}}, Json{{"estado", nullptr}}})
        EXPECT_FALSE(VentaModel::fromJson(con(kVentaMinima, "point_cobro", cobro)).cobradaConMercadoPago)
            << cobro.dump();
    // A seller object without a name is accepted and gives no name, while a seller that is plain
    // text fails the record in a later test.
    EXPECT_FALSE(VentaModel::fromJson(con(kVentaMinima, "vendedor", Json::object())).vendedorNombre);
}

// Whose account the sale moved: "cliente_id", else the id inside "cliente"; any other shape is none, never a failure.
TEST(VentaModelTest, TheCustomersIdComesFromItsKeyOrTheCustomerObject) {
    // Each row sets one of the two keys on the minimal sale, which has neither, so the expected id
    // can only come from that row. A numeric id such as 7 is not turned into text; it gives none.
    const struct {
        const char* clave;
        Json valor;
        std::optional<QString> id;
    } casos[] = {
        {"cliente_id", "c-1", QStringLiteral("c-1")},
        {"cliente", Json{{"id", "c-2"}, {"nombre", "Luis"}}, QStringLiteral("c-2")},
        {"cliente_id", nullptr, std::nullopt},
        {"cliente_id", 7, std::nullopt},
        {"cliente", Json{{"id", 7}}, std::nullopt},
        {"cliente", Json{{"nombre", "Luis"}}, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + " " + c.valor.dump());
        EXPECT_EQ(VentaModel::fromJson(con(kVentaMinima, c.clave, c.valor)).clienteId, c.id);
    }
    // With both keys present and different, "c-1" must win over the "c-2" inside the customer
    // object.
    Json ambos = con(kVentaMinima, "cliente_id", "c-1");
    ambos["cliente"] = Json{{"id", "c-2"}};
    EXPECT_EQ(VentaModel::fromJson(ambos).clienteId, QStringLiteral("c-1"));
}

TEST(VentaModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheRecord) {
    // Starts from the full sale, which the first test shows to be readable, so the erased key is
    // the only possible cause of the exception.
    for (const char* clave : {"id", "numero", "total", "forma_pago", "tipo_comprobante"}) {
        Json json = Json::parse(kVentaCompleta);
        json.erase(clave);
        EXPECT_THROW(VentaModel::fromJson(json), FormatoInvalido) << clave;
    }
    // Values are not coerced: the text "15" is no number for "numero", and 1234.5 is refused as a
    // total instead of being cut to 1234.
    const std::vector<std::pair<const char*, Json>> casos = {
        {"numero", "15"},
        {"total", 1234.5},
        {"tipo_comprobante", nullptr},  // required although not kept
        {"tipo_comprobante", 1},
        {"estado", false},
        {"created_at", "ayer"},
        {"anulada_at", "garbage"},  // read only to be checked
        {"vendedor", "Ana"},        // an object or null
        {"cliente", Json{{"nombre", 7}}},
        {"point_cobro", Json::array()},
        {"point_cobro", Json{{"estado", true}}},
        {"items", Json::object()},
        {"items",
         Json::parse(R"([{"id": "i-1", "cantidad": 1, "precio_unitario": 1, "subtotal": 1}])")},  // no articulo
        {"comprobante_arca", Json{{"id", "f-1"}}},  // an object is read strictly
    };
    for (const auto& [clave, valor] : casos)
        EXPECT_THROW(VentaModel::fromJson(con(kVentaCompleta, clave, valor)), FormatoInvalido)
            << clave << " = " << valor.dump();
    EXPECT_THROW(VentaModel::fromJson(Json::array()), FormatoInvalido);
}

TEST(VentaItemModelTest, TheRateIsTheTextFormOfTheArticlesValueOr21) {
    // The value is taken as text, trimmed and parsed: " 0 " gives 0.0, which must not be mistaken
    // for a missing rate, while "abc", null and true are not numbers and give 21.
    const std::vector<std::pair<Json, double>> casos = {
        {10.5, 10.5}, {"10.5", 10.5}, {27, 27.0}, {" 0 ", 0.0}, {"abc", 21.0}, {nullptr, 21.0}, {true, 21.0},
    };
    for (const auto& [valor, esperado] : casos) {
        Json json = Json::parse(
            R"({"id": "i", "articulo": {"descripcion": "X"}, "cantidad": 1, "precio_unitario": 1, "subtotal": 1})");
        json["articulo"]["alicuota_iva"] = valor;
        EXPECT_DOUBLE_EQ(VentaItemModel::fromJson(json).alicuotaIva, esperado) << valor.dump();
    }
    // Without the rate key the line is still readable and takes 21. The same value is then the
    // base for the erasures, so each of those fails only for its missing key.
    const Json sinTasa = Json::parse(
        R"({"id": "i", "articulo": {"descripcion": "X"}, "cantidad": 1, "precio_unitario": 1, "subtotal": 1})");
    EXPECT_DOUBLE_EQ(VentaItemModel::fromJson(sinTasa).alicuotaIva, 21.0);
    for (const char* clave : {"id", "articulo", "cantidad", "precio_unitario", "subtotal"}) {
        Json json = sinTasa;
        json.erase(clave);
        EXPECT_THROW(VentaItemModel::fromJson(json), FormatoInvalido) << clave;
    }
    // The loop removed the whole article; here the article exists but has no description, which
    // must fail as well.
    Json sinDescripcion = sinTasa;
    sinDescripcion["articulo"] = Json::object();
    EXPECT_THROW(VentaItemModel::fromJson(sinDescripcion), FormatoInvalido);
}

TEST(VentasEstadisticasModelTest, FourRequiredPeriodsWithTheirLastFiveAmountsDefaultingToZero) {
    const Json periodo = Json::parse(R"({"total": 1, "cantidad": 2, "efectivo": 3, "tarjeta": 4, "cuenta_corriente": 5,
                                         "transferencia": null, "mercado_pago_sin_registrar_cantidad": 9})");
    const Json json{{"hoy", periodo}, {"semana", periodo}, {"mes", periodo}, {"anio", periodo}};
    // The first five values are the required keys in order. The four zeros stand for the null
    // "transferencia" and the three amounts absent from the text, and the final 9 shows that the
    // last optional field is read and not just defaulted.
    const VentaResumenPeriodo esperado{1, 2, 3, 4, 5, 0, 0, 0, 0, 9};
    EXPECT_EQ(VentasEstadisticasModel::fromJson(json),
              (VentasEstadisticasModel{esperado, esperado, esperado, esperado}));

    for (const char* clave : {"hoy", "semana", "mes", "anio"}) {
        Json sinPeriodo = json;
        sinPeriodo.erase(clave);
        EXPECT_THROW(VentasEstadisticasModel::fromJson(sinPeriodo), FormatoInvalido) << clave;
    }
    for (const char* clave : {"total", "cantidad", "efectivo", "tarjeta", "cuenta_corriente"}) {
        Json sinClave = periodo;
        sinClave.erase(clave);
        EXPECT_THROW(VentaResumenPeriodo::fromJson(sinClave), FormatoInvalido) << clave;
    }
    // The default of zero covers an absent or null amount only; a fractional one such as 1.5 still
    // fails the period.
    Json decimal = periodo;
    decimal["mercado_pago"] = 1.5;
    EXPECT_THROW(VentaResumenPeriodo::fromJson(decimal), FormatoInvalido);
}

TEST(VentasRankingModelsTest, MonthsAndBestSellersRequireEveryKey) {
    const Json mes = Json::parse(R"({"anio": 2025, "mes": 1, "total": 500, "cantidad": 3})");
    EXPECT_EQ(EstadisticaMensualModel::fromJson(mes), (EstadisticaMensualModel{2025, 1, 500, 3}));
    const Json producto =
        Json::parse(R"({"articulo_id": "a-1", "descripcion": "Collar", "cantidad_vendida": 4, "total_vendido": 800})");
    EXPECT_EQ(ProductoMasVendidoModel::fromJson(producto), (ProductoMasVendidoModel{"a-1", "Collar", 4, 800}));

    // Walks the keys of the original and erases from a copy, because erasing from the object being
    // iterated would invalidate the iterator. A key added to the sample is covered without
    // changing the loop.
    for (const auto& [clave, _] : mes.items()) {
        Json j = mes;
        j.erase(clave);
        EXPECT_THROW(EstadisticaMensualModel::fromJson(j), FormatoInvalido) << clave;
    }
    for (const auto& [clave, _] : producto.items()) {
        Json j = producto;
        j.erase(clave);
        EXPECT_THROW(ProductoMasVendidoModel::fromJson(j), FormatoInvalido) << clave;
    }
    // All four keys are present, so the failure comes from the id being a number where text is
    // expected.
    EXPECT_THROW(ProductoMasVendidoModel::fromJson(Json::parse(
                     R"({"articulo_id": 1, "descripcion": "C", "cantidad_vendida": 4, "total_vendido": 8})")),
                 FormatoInvalido);
}

}  // namespace
