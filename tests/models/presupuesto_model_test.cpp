// Quotes read from realistic answers: the state label by its order of rules, the lenient dates and header, the
// strict keys, the validity date read as written, and the answer of the link request.
#include "models/presupuesto_model.h"

#include "core/json/json.h"
#include "core/json/lectura.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::con;

namespace {

// Turns JSON texts into quotes through fromJson and compares the fields, or expects
// FormatoInvalido. Several tests start from the one full quote below and use con to put another
// value under a single top-level key, so a changed result can be traced to that key. Deeper
// changes are made on a freshly parsed copy, which leaves the shared text as it is. The label and
// editable are then asked of the finished model, since they depend on several fields at once.
const char* const kPresupuesto = R"({"id": "pr-1", "numero": 31, "total": 171000, "subtotal": 190000,
    "descuento": 19000, "estado": "vigente", "created_at": "2025-06-02T15:30:00Z", "cliente_id": null,
    "cliente": {"id": "cl-7", "nombre": "Marta Gómez", "telefono": "3415550101", "dni_cuit": "27-28123456-3",
                "direccion": "San Martín 120"},
    "vendedor": {"name": "Ana"}, "motivo_anulacion": null,
    "items": [{"articulo_id": "a-1", "articulo": {"descripcion": "Alimento 15 kg"}, "cantidad": 2,
               "precio_unitario": 80000, "subtotal": 160000},
              {"articulo_id": null, "articulo": null, "cantidad": 1, "precio_unitario": 30000, "subtotal": 30000}],
    "valido_hasta": "2025-06-17T00:00:00-03:00", "vencido": false, "observaciones": "Entrega a domicilio",
    "enlace": "https://p.example.test/q/abc", "visto_at": null, "respuesta": null, "respondido_at": null,
    "respuesta_comentario": null, "venta_id": null, "anulado_at": null,
    "comercio": {"nombre_comercio": "Veterinaria Sur", "cuit": "30-71234567-9", "direccion": "Mitre 55",
                 "telefono_contacto": "3415550000", "email_contacto": "hola@sur.test", "logo_url": null,
                 "condicion_iva": "responsable_inscripto"}})";

TEST(PresupuestoModelTest, ReadsARealisticQuote) {
    const PresupuestoModel p = PresupuestoModel::fromJson(Json::parse(kPresupuesto));
    EXPECT_EQ(p.id, "pr-1");
    EXPECT_EQ(p.numero, 31);
    EXPECT_EQ(p.total, 171000);
    EXPECT_EQ(p.subtotal, 190000);
    EXPECT_EQ(p.descuento, 19000);
    ASSERT_TRUE(p.createdAt);
    // The kind of time is checked apart from its value, because the comparison in UTC below would
    // also pass for a time that had been left in UTC.
    EXPECT_EQ(p.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(p.createdAt->toUTC(), QDateTime(QDate(2025, 6, 2), QTime(15, 30), Qt::UTC));
    // "cliente_id" null: the nested customer's id.
    EXPECT_EQ(p.clienteId, "cl-7");
    EXPECT_EQ(p.clienteNombre, "Marta Gómez");
    EXPECT_EQ(p.clienteTelefono, "3415550101");
    EXPECT_EQ(p.clienteDniCuit, "27-28123456-3");
    EXPECT_EQ(p.clienteDireccion, "San Martín 120");
    EXPECT_EQ(p.vendedorNombre, "Ana");
    // The date as written, not moved by the zone.
    EXPECT_EQ(p.validoHasta, QDate(2025, 6, 17));
    EXPECT_EQ(p.observaciones, "Entrega a domicilio");
    EXPECT_EQ(p.enlace, "https://p.example.test/q/abc");
    ASSERT_TRUE(p.items);
    ASSERT_EQ(p.items->size(), 2);
    // The first line takes its text from the nested articulo. The second has no article at all, so
    // its id is none and its text falls back to the word Artículo, while its amounts are read as
    // usual.
    EXPECT_EQ(p.items->at(0), (PresupuestoItemModel{"a-1", "Alimento 15 kg", 2, 80000, 160000}));
    EXPECT_EQ(p.items->at(1), (PresupuestoItemModel{std::nullopt, "Artículo", 1, 30000, 30000}));
    ASSERT_TRUE(p.comercio);
    // A null logo_url leaves only that value without content; the header around it is still
    // present.
    EXPECT_EQ(*p.comercio, (ComercioPresupuesto{"Veterinaria Sur", "30-71234567-9", "Mitre 55", "3415550000",
                                                "hola@sur.test", std::nullopt}));
    EXPECT_TRUE(p.estaVigente());
    EXPECT_TRUE(p.editable());
    EXPECT_EQ(p.etiquetaEstado(), "Vigente");
}

TEST(PresupuestoModelTest, AMinimalQuoteHasItsDefaults) {
    // Only id, numero and total are given, the three keys that a quote cannot do without. A
    // missing estado reads as "vigente" and a missing vencido as false.
    const PresupuestoModel p = PresupuestoModel::fromJson(Json::parse(R"({"id": "pr-2", "numero": 1, "total": 0})"));
    EXPECT_EQ(p.estado, "vigente");
    EXPECT_FALSE(p.vencido);
    EXPECT_FALSE(p.items);
    EXPECT_FALSE(p.clienteId);
    EXPECT_FALSE(p.comercio);
    EXPECT_FALSE(p.validoHasta);
    // An empty array gives a list that is present but empty, whereas the absent key above gives
    // none. Code that reads items has to tell the two apart and must not dereference it unchecked.
    EXPECT_EQ(PresupuestoModel::fromJson(con(kPresupuesto, "items", Json::array())).items,
              QList<PresupuestoItemModel>());
    // An own "cliente_id" wins over the nested customer's.
    EXPECT_EQ(PresupuestoModel::fromJson(con(kPresupuesto, "cliente_id", "cl-9")).clienteId, "cl-9");
}

// One quote state with the label and the editable flag expected for it. The two null pointers mean
// different things: a null respuesta is written as a JSON null.
struct CasoEtiqueta {
    const char* estado;  // nullptr: key left out
    const char* respuesta;
    bool vencido;
    bool visto;
    const char* etiqueta;
    bool editable;
};

// The rules are tried in this order: a converted or annulled state, the customer's answer, the
// expiry, and last whether the quote was seen. The annulled row is also rejected, expired and
// seen, yet expects "Anulado". An expired quote can still be edited, while an answered one cannot,
// even when its estado is still "vigente".
TEST(PresupuestoModelTest, TheStateLabelFollowsItsOrderOfRules) {
    const std::vector<CasoEtiqueta> casos = {
        {nullptr, nullptr, false, false, "Vigente", true},
        {nullptr, nullptr, false, true, "Visto", true},
        {"convertido", "aceptado", false, true, "Convertido", false},
        {"anulado", "rechazado", true, true, "Anulado", false},
        {"vigente", "aceptado", true, true, "Aceptado", false},
        {"vigente", "rechazado", true, false, "Rechazado", false},
        {"vigente", nullptr, true, false, "Vencido", true},
        {"vigente", nullptr, true, true, "Vencido", true},
    };
    for (const CasoEtiqueta& caso : casos) {
        Json json = Json::parse(R"({"id": "pr-1", "numero": 1, "total": 100})");
        if (caso.estado) json["estado"] = caso.estado;
        // The null pointer is turned into an explicit JSON null here, so that it is never read as
        // text.
        json["respuesta"] = caso.respuesta ? Json(caso.respuesta) : Json(nullptr);
        json["vencido"] = caso.vencido;
        json["visto_at"] = caso.visto ? Json("2025-06-03T10:00:00Z") : Json(nullptr);
        const PresupuestoModel p = PresupuestoModel::fromJson(json);
        SCOPED_TRACE(json.dump());
        EXPECT_EQ(p.etiquetaEstado(), caso.etiqueta);
        EXPECT_EQ(p.editable(), caso.editable);
    }
}

TEST(PresupuestoModelTest, TheValidityDateIsTheFirstTenCharactersAsWritten) {
    // Time and zone play no part. 01:00 UTC on the 17th is 22:00 on the 16th at -03:00, and the
    // result is still the 17th. A text of fewer than ten characters, another layout, or a day that
    // does not exist, such as February 30, gives none instead of failing the quote.
    const std::vector<std::pair<Json, std::optional<QDate>>> casos = {
        {"2025-06-17", QDate(2025, 6, 17)},
        {"2025-06-17T23:30:00+14:00", QDate(2025, 6, 17)},
        {"2025-06-17T01:00:00Z", QDate(2025, 6, 17)},
        {"2025-06-1", std::nullopt},
        {"17/06/2025", std::nullopt},
        {"2025-02-30", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& [valor, fecha] : casos) {
        SCOPED_TRACE(valor.dump());
        EXPECT_EQ(PresupuestoModel::fromJson(con(kPresupuesto, "valido_hasta", valor)).validoHasta, fecha);
    }
}

TEST(PresupuestoModelTest, ADateThatDoesNotParseIsNoneButANonTextDateFails) {
    using Campo = std::optional<QDateTime> PresupuestoModel::*;
    // Pointers to members let one loop cover several date fields. The row for anulado_at carries a
    // null pointer, so it checks only that bad text is tolerated and that a number is refused.
    const std::vector<std::pair<const char*, Campo>> casos = {{"visto_at", &PresupuestoModel::vistoAt},
                                                              {"respondido_at", &PresupuestoModel::respondidoAt},
                                                              {"created_at", &PresupuestoModel::createdAt},
                                                              {"anulado_at", nullptr}};
    for (const auto& [clave, campo] : casos) {
        SCOPED_TRACE(clave);
        const PresupuestoModel p = PresupuestoModel::fromJson(con(kPresupuesto, clave, "ayer"));
        // The null pointer must not be applied to the object, as that is undefined behaviour. For
        // that row the parse above is itself the check, since an exception there fails the test.
        if (campo) EXPECT_FALSE(p.*campo);
        EXPECT_THROW(PresupuestoModel::fromJson(con(kPresupuesto, clave, 20250603)), FormatoInvalido);
    }
    // The label looks at the date that was read and not at the raw key, so a text that is no date
    // counts as not seen.
    EXPECT_EQ(PresupuestoModel::fromJson(con(kPresupuesto, "visto_at", "no-es-fecha")).etiquetaEstado(), "Vigente");
    const PresupuestoModel visto = PresupuestoModel::fromJson(con(kPresupuesto, "visto_at", "2025-06-03T10:00:00Z"));
    ASSERT_TRUE(visto.vistoAt);
    EXPECT_EQ(visto.vistoAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(visto.etiquetaEstado(), "Visto");
}

TEST(PresupuestoModelTest, AHeaderThatIsNoObjectIsLeftOutButTheCustomerMustBeAnObject) {
    // Text, null, an array and a number all leave the header out without failing the quote.
    for (const Json& valor : {Json("Veterinaria Sur"), Json(nullptr), Json::array(), Json(3)}) {
        SCOPED_TRACE(valor.dump());
        EXPECT_FALSE(PresupuestoModel::fromJson(con(kPresupuesto, "comercio", valor)).comercio);
    }
    // An empty object is still an object: the header is present with its values at their defaults,
    // which differs from the none expected above.
    EXPECT_EQ(PresupuestoModel::fromJson(con(kPresupuesto, "comercio", Json::object())).comercio,
              ComercioPresupuesto{});
    // A customer of the wrong type makes the whole quote fail, but null is accepted as a quote
    // without customer data.
    EXPECT_THROW(PresupuestoModel::fromJson(con(kPresupuesto, "cliente", "Marta")), FormatoInvalido);
    EXPECT_FALSE(PresupuestoModel::fromJson(con(kPresupuesto, "cliente", nullptr)).clienteNombre);
}

TEST(PresupuestoModelTest, AMissingOrMistypedKeyFailsTheQuote) {
    // Nothing is converted: the text "31" is no number, 1710.5 is not cut to 1710, and 1 is not
    // taken as true. For id, numero and total null fails as well; the remaining rows use a value
    // of a wrong type.
    const std::vector<std::pair<const char*, Json>> casos = {
        {"id", nullptr},     {"id", 31},
        {"numero", "31"},    {"numero", nullptr},
        {"total", 1710.5},   {"total", nullptr},
        {"estado", 1},       {"subtotal", "190000"},
        {"vencido", 1},      {"items", Json::object()},
        {"respuesta", true}, {"enlace", Json::array()},
        {"vendedor", "Ana"}, {"venta_id", 5},
        {"cliente_id", 7},
    };
    for (const auto& [clave, valor] : casos) {
        SCOPED_TRACE(std::string(clave) + " = " + valor.dump());
        EXPECT_THROW(PresupuestoModel::fromJson(con(kPresupuesto, clave, valor)), FormatoInvalido);
    }
    Json sinTotal = Json::parse(kPresupuesto);
    // Removing the key tests its absence, which the null row for total in the table does not
    // cover.
    sinTotal.erase("total");
    EXPECT_THROW(PresupuestoModel::fromJson(sinTotal), FormatoInvalido);
    // One bad line fails the quote, as does a header of the wrong shape inside.
    Json lineaMala = Json::parse(kPresupuesto);
    // The first line stays intact, so a reader that looked only at the first line, or skipped bad
    // ones, would be caught here.
    lineaMala["items"][1].erase("subtotal");
    EXPECT_THROW(PresupuestoModel::fromJson(lineaMala), FormatoInvalido);
    Json comercioMalo = Json::parse(kPresupuesto);
    // The tolerance for the header ends once it is an object: its values are then read strictly,
    // and a cuit given as a number fails the quote.
    comercioMalo["comercio"]["cuit"] = 30712345679;
    EXPECT_THROW(PresupuestoModel::fromJson(comercioMalo), FormatoInvalido);
    EXPECT_THROW(PresupuestoModel::fromJson(Json::array()), FormatoInvalido);
}

TEST(PresupuestoModelTest, TheLinkAnswerNeedsItsThreeTexts) {
    const char* const kEnlace = R"({"enlace": "https://p.example.test/q/abc",
        "texto": "Hola, te enviamos el presupuesto", "whatsapp": "https://wa.me/?text=Hola%2C%20te"})";
    // The expected result holds the two addresses and not the message. The loop below shows that
    // texto must be there as text all the same.
    EXPECT_EQ(EnlacePresupuesto::fromJson(Json::parse(kEnlace)),
              (EnlacePresupuesto{"https://p.example.test/q/abc", "https://wa.me/?text=Hola%2C%20te"}));
    // Damages one key at a time, first with null and then with a number, so each of the three is
    // shown to be required without help from the others.
    for (const char* clave : {"enlace", "texto", "whatsapp"}) {
        SCOPED_TRACE(clave);
        EXPECT_THROW(EnlacePresupuesto::fromJson(con(kEnlace, clave, nullptr)), FormatoInvalido);
        EXPECT_THROW(EnlacePresupuesto::fromJson(con(kEnlace, clave, 1)), FormatoInvalido);
    }
}

}  // namespace
