// The lines of a quote being saved: which unit prices are sent on create and on update, the key order, and the
// discount typed in the form.
#include "models/presupuesto_linea.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks two conversions behind a quote line with tables of cases: the form's values into the body
// that is sent, and the typed discount into a percentage. The body is compared as dumped text, so
// a changed key, value or key order fails its case. The two tests share no state.
struct CasoLinea {
    qint64 precioLista;
    qint64 precio;
    bool edicion;
    const char* json;
};

TEST(LineaPresupuestoTest, ANewQuoteSendsOnlySpecialPricesAndAnEditedOneSendsEveryPrice) {
    // With edicion false the price goes out only when it differs from precioLista: 80000 against
    // 80000 leaves the key out, while 0 is sent as a real special price. With edicion true an
    // equal price is sent too.
    const std::vector<CasoLinea> casos = {
        {80000, 80000, false, R"({"articulo_id":"a-1","cantidad":2})"},
        {80000, 75000, false, R"({"articulo_id":"a-1","cantidad":2,"precio_unitario":75000})"},
        {80000, 0, false, R"({"articulo_id":"a-1","cantidad":2,"precio_unitario":0})"},
        {80000, 80000, true, R"({"articulo_id":"a-1","cantidad":2,"precio_unitario":80000})"},
        {80000, 90000, true, R"({"articulo_id":"a-1","cantidad":2,"precio_unitario":90000})"},
    };
    for (const CasoLinea& caso : casos) {
        SCOPED_TRACE(caso.json);
        EXPECT_EQ(LineaPresupuesto::deFormulario("a-1", 2, caso.precioLista, caso.precio, caso.edicion).toJson().dump(),
                  caso.json);
    }
}

TEST(LineaPresupuestoTest, TheTypedDiscountIsReadWithACommaAndClamped) {
    // Comma and point both work as the decimal mark and outer spaces are dropped. Text that is no
    // finite number gives 0, so "inf" expects 0 and not the upper limit that 150 is cut to.
    const std::vector<std::pair<const char*, double>> casos = {
        {"10", 10.0}, {"12,5", 12.5}, {" 7.25 ", 7.25}, {"", 0.0},    {"diez", 0.0},
        {"-5", 0.0},  {"150", 100.0}, {"100", 100.0},   {"nan", 0.0}, {"inf", 0.0},
    };
    for (const auto& [tipeado, porcentaje] : casos) {
        SCOPED_TRACE(tipeado);
        EXPECT_DOUBLE_EQ(porcentajeDeDescuento(QString::fromUtf8(tipeado)), porcentaje);
    }
}

}  // namespace
