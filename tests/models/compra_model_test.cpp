// Purchases and delivery notes read strictly: every kept field, the defaults of an absent state, the keys read
// for their type only, and the shapes that fail a record.
#include "models/compra_model.h"
#include "models/remito_model.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::con;

namespace {

// Feeds fixed JSON texts to the purchase and delivery note readers and compares what comes out
// with expected values. A complete text and a minimal one exist for each record; the tests reach
// their variants by setting or erasing a key on one of them, so each variant differs from a known
// good record in a controlled way. Good variants are compared field by field or as whole models,
// and bad ones must throw FormatoInvalido. Item lines are tested for both records together,
// because the two readers must refuse the same broken lines.
const char* const kCompra = R"({
    "id": "c-1", "total": 250000, "subtotal": 250000, "forma_pago": "transferencia", "estado": "completada",
    "created_at": "2025-04-02T15:30:00Z", "numero_factura": "A-0001-00001234", "actualiza_costo": true,
    "proveedor": {"id": "p-1", "nombre": "Distribuidora Sur"}, "usuario": {"id": 3, "name": "Marta"},
    "motivo_anulacion": null, "anulada_at": null,
    "items": [{"articulo": {"id": "a-1", "descripcion": "Alimento 15 kg"}, "cantidad": 5, "precio_unitario": 40000,
               "subtotal": 200000},
              {"articulo": {"id": "a-2", "descripcion": "Piedras"}, "cantidad": 10, "precio_unitario": 5000,
               "subtotal": 50000}]
})";

// Holds exactly the three keys whose absence fails a purchase, so whatever else a model read from
// it contains is a default.
const char* const kCompraMinima = R"({"id": "c-2", "total": 100, "forma_pago": "efectivo"})";

// The creation time carries an offset here, unlike the purchase's, so reading it right needs a
// conversion: 15:30 at -03:00 is 18:30 UTC.
const char* const kRemito = R"({
    "id": "r-1", "numero": 31, "total": 90000, "subtotal": 100000, "descuento": 10000, "estado": "convertido",
    "created_at": "2025-04-02T15:30:00-03:00", "cliente": {"id": "cl-1", "nombre": "Luis"},
    "vendedor": {"name": "Ana"}, "venta_id": "v-9", "motivo_anulacion": null, "anulado_at": null,
    "items": [{"articulo": {"descripcion": "Collar"}, "cantidad": 2, "precio_unitario": 50000, "subtotal": 100000}]
})";

const char* const kRemitoMinimo = R"({"id": "r-2", "numero": 32, "total": 0})";

TEST(CompraModelTest, ReadsEveryKeptFieldWithTheCreationTimeInLocalTime) {
    const CompraModel c = CompraModel::fromJson(Json::parse(kCompra));
    EXPECT_EQ(c.id, "c-1");
    EXPECT_EQ(c.total, 250000);
    EXPECT_EQ(c.formaPago, "transferencia");
    EXPECT_FALSE(c.estaAnulada());
    ASSERT_TRUE(c.createdAt);
    // QDateTime equality compares instants, whatever the time spec of each side, so this passes
    // for local time and UTC alike. The timeSpec check that follows is what pins down the
    // conversion to local time.
    EXPECT_EQ(*c.createdAt, QDateTime(QDate(2025, 4, 2), QTime(15, 30), Qt::UTC));
    EXPECT_EQ(c.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(c.numeroFactura, "A-0001-00001234");
    EXPECT_EQ(c.proveedorNombre, "Distribuidora Sur");
    EXPECT_EQ(c.usuarioNombre, "Marta");
    EXPECT_EQ(c.motivoAnulacion, std::nullopt);
    ASSERT_TRUE(c.items);
    // The braces fill description, quantity, unit price and subtotal in that order: 5 at 40000
    // give 200000 and 10 at 5000 give 50000, which add up to the purchase's 250000.
    EXPECT_EQ(*c.items, (QList<CompraItemModel>{{"Alimento 15 kg", 5, 40000, 200000}, {"Piedras", 10, 5000, 50000}}));

    // con takes its base as text, so the result of the first change is dumped before the second
    // key is set. The temporary string lives until the whole expression ends, which keeps the
    // c_str pointer valid during the outer call.
    const CompraModel anulada = CompraModel::fromJson(
        con(con(kCompra, "estado", "anulada").dump().c_str(), "anulada_at", "2025-04-03T10:00:00Z"));
    EXPECT_TRUE(anulada.estaAnulada());
}

TEST(CompraModelTest, WithoutStateAPurchaseIsCompletedAndNullsCountAsAbsent) {
    const CompraModel minima = CompraModel::fromJson(Json::parse(kCompraMinima));
    EXPECT_EQ(minima.estado, "completada");
    EXPECT_FALSE(minima.estaAnulada());
    EXPECT_EQ(minima.createdAt, std::nullopt);
    EXPECT_EQ(minima.proveedorNombre, std::nullopt);
    EXPECT_EQ(minima.items, std::nullopt);

    Json nulos = Json::parse(kCompraMinima);
    // The list mixes keys that end up in the model with keys that are read for their type only,
    // since a null must be accepted for both.
    for (const char* clave : {"estado", "created_at", "numero_factura", "proveedor", "usuario", "motivo_anulacion",
                              "items", "actualiza_costo", "subtotal", "anulada_at"}) {
        nulos[clave] = nullptr;
    }
    // Comparing whole models shows that an explicit null leaves the same result as a missing key,
    // including the default state.
    EXPECT_EQ(CompraModel::fromJson(nulos), minima);
    // An empty array is a present list with no lines, not an absent one. An empty optional never
    // equals a value, so this would fail if the reader turned [] into nullopt.
    EXPECT_EQ(CompraModel::fromJson(con(kCompraMinima, "items", Json::array())).items, QList<CompraItemModel>());
    // A supplier object without a name is accepted and simply gives no name, whereas a supplier
    // that is not an object fails the record.
    EXPECT_EQ(CompraModel::fromJson(con(kCompraMinima, "proveedor", Json{{"id", "p-1"}})).proveedorNombre,
              std::nullopt);
}

TEST(CompraModelTest, AMissingRequiredKeyOrAWrongTypeFailsThePurchase) {
    for (const char* clave : {"id", "total", "forma_pago"}) {
        // Parsed again on each pass so that exactly one key is missing at a time; erasing from a
        // shared object would let an earlier gap cause the later exceptions.
        Json json = Json::parse(kCompra);
        json.erase(clave);
        EXPECT_THROW(CompraModel::fromJson(json), FormatoInvalido) << clave;
    }
    struct Caso {
        const char* clave;
        Json valor;
    };
    // Numbers in quotes are not converted, amounts must be whole (2500.5 fails), 1 does not pass
    // for a boolean, and an array and an object cannot stand in for each other.
    const std::vector<Caso> casos{
        {"total", 2500.5},
        {"total", "250000"},
        {"estado", 1},
        {"created_at", "ayer"},
        // Not kept, still checked.
        {"anulada_at", "no es una fecha"},
        {"actualiza_costo", 1},
        {"subtotal", "250000"},
        {"proveedor", "Distribuidora Sur"},
        {"usuario", Json::array()},
        {"items", Json::object()},
    };
    for (const Caso& caso : casos) {
        EXPECT_THROW(CompraModel::fromJson(con(kCompra, caso.clave, caso.valor)), FormatoInvalido)
            << caso.clave << " = " << caso.valor.dump();
    }
}

TEST(CompraModelTest, ALineWithoutItsArticleOrAmountsFailsTheWholeRecord) {
    // A line that is complete by itself. Each case spoils one key of it, so the exception can be
    // traced to that key alone.
    const char* const kLinea =
        R"({"articulo": {"descripcion": "Collar"}, "cantidad": 1, "precio_unitario": 100, "subtotal": 100})";
    struct Caso {
        const char* clave;
        Json valor;
    };
    // An article that has an id but no description fails the line, which is stricter than the
    // supplier, whose missing name is tolerated.
    const std::vector<Caso> casos{
        {"articulo", nullptr}, {"articulo", "Collar"},       {"articulo", Json{{"id", "a-1"}}},
        {"cantidad", 1.5},     {"precio_unitario", nullptr}, {"subtotal", "100"}};
    for (const Caso& caso : casos) {
        const Json linea = con(kLinea, caso.clave, caso.valor);
        // The minimal purchase reads well without items, so the added line is the only possible
        // cause of the failure.
        EXPECT_THROW(CompraModel::fromJson(con(kCompraMinima, "items", Json::array({linea}))), FormatoInvalido)
            << caso.clave;
        // The same broken line goes to the delivery note, so a rule loosened in just one of the
        // two readers shows up here.
        EXPECT_THROW(RemitoModel::fromJson(con(kRemitoMinimo, "items", Json::array({linea}))), FormatoInvalido)
            << caso.clave;
    }
}

TEST(RemitoModelTest, ReadsEveryKeptFieldAndItsState) {
    const RemitoModel r = RemitoModel::fromJson(Json::parse(kRemito));
    EXPECT_EQ(r.id, "r-1");
    EXPECT_EQ(r.numero, 31);
    EXPECT_EQ(r.total, 90000);
    EXPECT_TRUE(r.estaConvertido());
    EXPECT_FALSE(r.estaVigente());
    ASSERT_TRUE(r.createdAt);
    // The text says 15:30 at -03:00, and adding the three hours gives 18:30 UTC. A reader that
    // dropped the offset would fail here unless the machine's zone happened to match it.
    EXPECT_EQ(*r.createdAt, QDateTime(QDate(2025, 4, 2), QTime(18, 30), Qt::UTC));
    EXPECT_EQ(r.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(r.clienteNombre, "Luis");
    EXPECT_EQ(r.vendedorNombre, "Ana");
    ASSERT_TRUE(r.items);
    EXPECT_EQ(*r.items, (QList<RemitoItemModel>{{"Collar", 2, 50000, 100000}}));

    // Only the state text changes; the cancellation date stays null, so estaAnulado cannot depend
    // on that date.
    EXPECT_TRUE(RemitoModel::fromJson(con(kRemito, "estado", "anulado")).estaAnulado());
}

TEST(RemitoModelTest, WithoutStateANoteIsCurrentAndNullsCountAsAbsent) {
    const RemitoModel minimo = RemitoModel::fromJson(Json::parse(kRemitoMinimo));
    EXPECT_EQ(minimo.estado, "vigente");
    EXPECT_TRUE(minimo.estaVigente());
    EXPECT_EQ(minimo.items, std::nullopt);
    EXPECT_EQ(minimo.clienteNombre, std::nullopt);

    Json nulos = Json::parse(kRemitoMinimo);
    // As with purchases, both kept and type-only keys are set to null, and the result must equal
    // the minimal note with its default state.
    for (const char* clave : {"estado", "created_at", "cliente", "vendedor", "motivo_anulacion", "items", "subtotal",
                              "descuento", "venta_id", "anulado_at"}) {
        nulos[clave] = nullptr;
    }
    EXPECT_EQ(RemitoModel::fromJson(nulos), minimo);
}

// A customer with a blank name is no customer, as a note without one.
TEST(RemitoModelTest, ABlankCustomerNameIsNoCustomer) {
    // Covers an empty text, a single space, and a tab followed by a space, so the blank check must
    // look at whitespace in general and not just at the length.
    for (const char* nombre : {"", " ", "\t "}) {
        const RemitoModel r = RemitoModel::fromJson(con(kRemito, "cliente", Json{{"id", "cl-1"}, {"nombre", nombre}}));
        EXPECT_EQ(r.clienteNombre, std::nullopt) << '"' << nombre << '"';
    }
    // Whitespace is looked at only to decide whether there is a name. A name that has other
    // characters is kept as it came, with its outer spaces.
    EXPECT_EQ(RemitoModel::fromJson(con(kRemito, "cliente", Json{{"nombre", " Luis "}})).clienteNombre, " Luis ");
}

TEST(RemitoModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheNote) {
    for (const char* clave : {"id", "numero", "total"}) {
        Json json = Json::parse(kRemito);
        json.erase(clave);
        EXPECT_THROW(RemitoModel::fromJson(json), FormatoInvalido) << clave;
    }
    struct Caso {
        const char* clave;
        Json valor;
    };
    // The fields no assertion above reads back, such as descuento and venta_id, are still held to
    // their types: "10" is not an amount and 9 is not a textual id.
    const std::vector<Caso> casos{
        {"numero", "31"}, {"total", 900.5},    {"created_at", "31/12"}, {"anulado_at", "mañana"}, {"descuento", "10"},
        {"venta_id", 9},  {"cliente", "Luis"}, {"vendedor", 3},         {"items", "ninguno"},
    };
    // The key and the value go into the failure message, since the loop would otherwise not tell
    // which case let a bad record through.
    for (const Caso& caso : casos) {
        EXPECT_THROW(RemitoModel::fromJson(con(kRemito, caso.clave, caso.valor)), FormatoInvalido)
            << caso.clave << " = " << caso.valor.dump();
    }
}

}  // namespace
