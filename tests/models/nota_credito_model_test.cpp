// Credit notes read strictly: every field, the absent sale and lines, and the shapes that fail a credit note.
#include "models/nota_credito_model.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using testing_support::con;

namespace {

// Checks how a credit note is read from JSON: what is kept, what may be absent and what makes the
// reading throw FormatoInvalido. The tests start from the full note below or from the minimal one,
// change a key and compare the model or expect the exception. Some values, such as the subtotals,
// have no place in the model but are still checked for their type, so a wrong one fails the note.
const char* const kNotaCompleta = R"({
    "id": "nc-1", "numero": 7, "total": 150000, "subtotal": 150000, "motivo": "Talle equivocado",
    "created_at": "2025-03-10T13:45:00Z", "venta": {"id": "v-1", "numero": 42},
    "cliente": {"nombre": "Luis"}, "vendedor": {"name": "Ana"},
    "items": [{"venta_item_id": "vi-1", "articulo": {"descripcion": "Collar"}, "cantidad": 2,
               "precio_unitario": 50000, "subtotal": 100000},
              {"venta_item_id": "vi-2", "articulo": {"descripcion": "Correa"}, "cantidad": 1,
               "precio_unitario": 50000, "subtotal": 50000}]
})";

// Has just the required keys; the defaults are tested against it.
const char* const kNotaMinima = R"({"id": "nc-2", "numero": 8, "total": 100, "motivo": "Falla"})";

TEST(NotaCreditoModelTest, ReadsEveryKeptFieldAndConvertsTheCreationTimeToLocalTime) {
    const NotaCreditoModel n = NotaCreditoModel::fromJson(Json::parse(kNotaCompleta));
    EXPECT_EQ(n.id, "nc-1");
    EXPECT_EQ(n.numero, 7);
    EXPECT_EQ(n.total, 150000);
    EXPECT_EQ(n.motivo, "Talle equivocado");
    ASSERT_TRUE(n.createdAt);
    // In local time: written without the "Z" of a UTC time.
    EXPECT_EQ(n.createdAt->toString(Qt::ISODate),
              QDateTime(QDate(2025, 3, 10), QTime(13, 45), Qt::UTC).toLocalTime().toString(Qt::ISODate));
    // QDateTime equality compares instants whatever their zone, so this line alone would also
    // accept a value left in UTC. The text comparison before it is what requires local time.
    EXPECT_EQ(*n.createdAt, QDateTime(QDate(2025, 3, 10), QTime(13, 45), Qt::UTC));
    EXPECT_EQ(n.ventaNumero, 42);
    ASSERT_TRUE(n.items);
    // Each expected line has id, description, quantity and unit price. The line's subtotal is in
    // the JSON but not in the model.
    EXPECT_EQ(*n.items, (QList<NotaCreditoItemModel>{{"vi-1", "Collar", 2, 50000}, {"vi-2", "Correa", 1, 50000}}));
}

TEST(NotaCreditoModelTest, WithoutSaleOrLinesTheyAreNoneAndAnEmptyListStaysAList) {
    const NotaCreditoModel minima = NotaCreditoModel::fromJson(Json::parse(kNotaMinima));
    EXPECT_EQ(minima.ventaNumero, std::nullopt);
    EXPECT_EQ(minima.items, std::nullopt);
    EXPECT_EQ(minima.createdAt, std::nullopt);

    Json nulos = Json::parse(kNotaMinima);
    for (const char* clave : {"created_at", "venta", "items", "subtotal", "cliente", "vendedor"})
        nulos[clave] = nullptr;
    EXPECT_EQ(NotaCreditoModel::fromJson(nulos), minima);

    // An empty list means the lines were sent and there are none; no list means they were not
    // sent. The two must stay different.
    EXPECT_EQ(NotaCreditoModel::fromJson(con(kNotaMinima, "items", Json::array())).items,
              QList<NotaCreditoItemModel>());
    // A sale without its number is accepted and leaves the number empty.
    EXPECT_EQ(NotaCreditoModel::fromJson(con(kNotaMinima, "venta", Json{{"id", "v-1"}})).ventaNumero, std::nullopt);
}

TEST(NotaCreditoModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheCreditNote) {
    for (const char* clave : {"id", "numero", "total", "motivo"}) {
        Json json = Json::parse(kNotaCompleta);
        json.erase(clave);
        EXPECT_THROW(NotaCreditoModel::fromJson(json), FormatoInvalido) << clave;
    }
    // Amounts are whole numbers, so 1500.5 is refused rather than rounded. The optional keys may
    // be null, as tested above, but a value of the wrong type fails the note.
    const std::vector<std::pair<const char*, Json>> casos = {
        {"numero", "7"},
        {"total", 1500.5},
        {"motivo", nullptr},
        {"created_at", "ayer"},
        {"venta", "v-1"},
        {"venta", Json{{"numero", "42"}}},
        {"subtotal", "150000"},  // read only to be checked
        {"cliente", Json{{"nombre", 3}}},
        {"vendedor", Json{{"name", false}}},
        {"items", Json::object()},
    };
    for (const auto& [clave, valor] : casos)
        EXPECT_THROW(NotaCreditoModel::fromJson(con(kNotaCompleta, clave, valor)), FormatoInvalido)
            << clave << " = " << valor.dump();
    EXPECT_THROW(NotaCreditoModel::fromJson(Json::array()), FormatoInvalido);
}

// The subtotal of a line is stricter than that of the note: here it may be neither absent nor
// null.
TEST(NotaCreditoModelTest, ABadLineFailsTheCreditNoteEvenByItsUnkeptSubtotal) {
    // A valid line, copied before each change so that every bad line has a single defect.
    const Json linea = Json::parse(kNotaCompleta)["items"][0];
    std::vector<Json> malas;
    for (const char* clave : {"venta_item_id", "articulo", "cantidad", "precio_unitario", "subtotal"}) {
        Json sin = linea;
        sin.erase(clave);
        malas.push_back(sin);
    }
    for (const auto& [clave, valor] : std::vector<std::pair<const char*, Json>>{
             {"articulo", "Collar"}, {"articulo", Json::object()}, {"cantidad", 1.5}, {"subtotal", nullptr}}) {
        Json cambiada = linea;
        cambiada[clave] = valor;
        malas.push_back(cambiada);
    }
    for (const Json& mala : malas) {
        Json json = Json::parse(kNotaCompleta);
        // The bad line goes second, behind a valid one, so a reader that checked only the first
        // line would be caught.
        json["items"][1] = mala;
        EXPECT_THROW(NotaCreditoModel::fromJson(json), FormatoInvalido) << mala.dump();
    }
}

}  // namespace
