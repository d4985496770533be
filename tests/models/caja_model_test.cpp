// The cash register's records read strictly: every field, the defaults, and the shapes that fail a record.
#include "models/caja_model.h"
#include "models/caja_movimiento_model.h"
#include "models/caja_resumen_model.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The amounts agree with each other: 100000 + 180000 + 5000 - 34000 = 251000 in cash, and 250000
// declared minus 251000 calculated is -1000. A negative difference therefore means less was
// declared than calculated. Keep the sums consistent when changing a figure.
const char* const kCajaCompleta = R"({
    "id": "c-1", "monto_inicial": 100000, "monto_final_declarado": 250000, "monto_final_calculado": 251000,
    "diferencia": -1000, "estado": "cerrada", "cerrada_at": "2025-01-15T15:30:00Z",
    "usuario": {"id": 4, "name": "Ana"}, "nombre_dispositivo": "Caja 1",
    "resumen": {"monto_inicial": 100000, "ventas": 180000, "ingresos": 5000, "retiros": 34000,
                "total_efectivo": 251000, "total_tarjeta": 20000, "total_transferencia": 3000,
                "total_mercado_pago": 4000, "total_cuenta_corriente": 500}
})";

// Holds just the three required keys. The opening amount is zero, which must count as a given
// value and not as a missing one.
const char* const kCajaMinima = R"({"id": "c-2", "monto_inicial": 0, "estado": "abierta"})";

TEST(CajaModelTest, ReadsEveryFieldAndConvertsTheClosingTimeToLocalTime) {
    const CajaModel c = CajaModel::fromJson(Json::parse(kCajaCompleta));
    EXPECT_EQ(c.id, "c-1");
    EXPECT_EQ(c.montoInicial, 100000);
    EXPECT_EQ(c.montoFinalDeclarado, 250000);
    EXPECT_EQ(c.montoFinalCalculado, 251000);
    EXPECT_EQ(c.diferencia, -1000);
    EXPECT_EQ(c.estado, "cerrada");
    EXPECT_FALSE(c.estaAbierta());
    // Stops the test if there is no closing time, since the following lines dereference it.
    ASSERT_TRUE(c.cerradaAt);
    EXPECT_EQ(c.cerradaAt->timeSpec(), Qt::LocalTime);
    // Equality compares instants, so a local time matches the UTC one in whatever zone the test
    // runs. That is why the local spec needs its own check above.
    EXPECT_EQ(*c.cerradaAt, QDateTime(QDate(2025, 1, 15), QTime(15, 30), Qt::UTC));
    EXPECT_EQ(c.usuarioNombre, QStringLiteral("Ana"));
    EXPECT_EQ(c.nombreDispositivo, QStringLiteral("Caja 1"));
    EXPECT_FALSE(c.pendienteSync);
    // The values are positional and follow the order of the keys in the JSON summary. They are all
    // different, so two totals read into each other's fields would break the equality.
    const CajaResumenModel esperado{100000, 180000, 5000, 34000, 251000, 20000, 3000, 4000, 500};
    EXPECT_EQ(c.resumen, esperado);
}

TEST(CajaModelTest, AbsentAndNullOptionalKeysAreNull) {
    const CajaModel minima = CajaModel::fromJson(Json::parse(kCajaMinima));
    EXPECT_TRUE(minima.estaAbierta());
    // One value present anywhere in the chain makes the whole expression true, so a single
    // assertion covers all three amounts. A failure does not say which one was set.
    EXPECT_FALSE(minima.montoFinalDeclarado || minima.montoFinalCalculado || minima.diferencia);
    EXPECT_FALSE(minima.cerradaAt || minima.usuarioNombre || minima.nombreDispositivo || minima.resumen);

    Json nulos = Json::parse(kCajaMinima);
    for (const char* clave : {"monto_final_declarado", "monto_final_calculado", "diferencia", "cerrada_at", "usuario",
                              "nombre_dispositivo", "resumen"})
        nulos[clave] = nullptr;
    // Comparing whole records shows that null and absence lead to the same result, without
    // repeating the checks field by field.
    EXPECT_EQ(CajaModel::fromJson(nulos), minima);

    Json usuarioSinNombre = Json::parse(kCajaMinima);
    // A user object without a name is accepted and simply yields no name. A name of the wrong type
    // is an error, as the table in the next test shows.
    usuarioSinNombre["usuario"] = Json::object();
    EXPECT_FALSE(CajaModel::fromJson(usuarioSinNombre).usuarioNombre);
}

TEST(CajaModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheRecord) {
    // Starting from the complete record leaves the erased key as the only possible cause of the
    // failure.
    for (const char* clave : {"id", "monto_inicial", "estado"}) {
        Json json = Json::parse(kCajaCompleta);
        json.erase(clave);
        EXPECT_THROW(CajaModel::fromJson(json), FormatoInvalido) << clave;
    }
    // Most of these keys are optional, yet a wrong type is not treated as absence. The last
    // summary is an object but has one of its required totals only, so the nested failure has to
    // reach the register's own parser.
    const std::pair<const char*, Json> casos[] = {
        {"id", 7},               // text only
        {"monto_inicial", 1.5},  // whole numbers only
        {"monto_inicial", "100"},
        {"diferencia", "3"},
        {"cerrada_at", "ayer"},  // not ISO-8601
        {"usuario", "Ana"},      // an object or null
        {"usuario", Json::parse(R"({"name": 5})")},
        {"nombre_dispositivo", false},
        {"resumen", Json::array()},                           // an object when present
        {"resumen", Json::parse(R"({"monto_inicial": 1})")},  // with its required totals
    };
    for (const auto& [clave, valor] : casos) {
        // Parsed again for each case, so one altered key does not carry over into the next.
        Json json = Json::parse(kCajaCompleta);
        json[clave] = valor;
        EXPECT_THROW(CajaModel::fromJson(json), FormatoInvalido) << clave << " = " << valor.dump();
    }
    // The root itself must be an object; an empty array is not taken as a record without keys.
    EXPECT_THROW(CajaModel::fromJson(Json::array()), FormatoInvalido);
}

TEST(CajaResumenModelTest, TheLastThreeTotalsDefaultToZeroAndTheFirstSixAreRequired) {
    // Covers both ways to reach the zero default: the transfer total is null, while the last two
    // totals are absent. The six required values are 1 to 6, so a swapped pair would show in the
    // comparison.
    const Json base = Json::parse(R"({"monto_inicial": 1, "ventas": 2, "ingresos": 3, "retiros": 4,
                                      "total_efectivo": 5, "total_tarjeta": 6, "total_transferencia": null})");
    EXPECT_EQ(CajaResumenModel::fromJson(base), (CajaResumenModel{1, 2, 3, 4, 5, 6, 0, 0, 0}));

    for (const char* clave : {"monto_inicial", "ventas", "ingresos", "retiros", "total_efectivo", "total_tarjeta"}) {
        Json sinClave = base;
        sinClave.erase(clave);
        EXPECT_THROW(CajaResumenModel::fromJson(sinClave), FormatoInvalido) << clave;
    }
    // The zero default does not excuse a bad value: 2.5 is neither truncated nor replaced by zero.
    Json decimal = base;
    decimal["total_mercado_pago"] = 2.5;
    EXPECT_THROW(CajaResumenModel::fromJson(decimal), FormatoInvalido);
}

}  // namespace
