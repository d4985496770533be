// A cash movement keeps only its id, but its other keys must have their types.
#include "models/caja_movimiento_model.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The time has six decimal places in its seconds, a form the parser must accept.
const char* const kMovimiento = R"({"id": "m-1", "tipo": "retiro", "monto": 5000, "forma_pago": "efectivo",
                                    "nota": "Cambio", "created_at": "2025-01-15T12:00:00.000000Z"})";

TEST(CajaMovimientoModelTest, KeepsTheIdAndAcceptsNullOrAbsentOptionalKeys) {
    EXPECT_EQ(CajaMovimientoModel::fromJson(Json::parse(kMovimiento)).id, "m-1");
    // The payment method and the note are null while the time is left out, so one record exercises
    // both forms of a missing value.
    EXPECT_EQ(CajaMovimientoModel::fromJson(Json::parse(R"({"id": "m-2", "tipo": "ingreso", "monto": 1,
                                                            "forma_pago": null, "nota": null})"))
                  .id,
              "m-2");
}

TEST(CajaMovimientoModelTest, AWrongShapeFailsTheRecord) {
    // Each case spoils one key of a valid movement. Except for the id, none of these values can be
    // read back from the model, so the exception is the only sign that they were checked. The type
    // is required, so null fails there, though it is allowed for the payment method.
    const std::pair<const char*, Json> casos[] = {
        {"id", 1},
        {"tipo", nullptr},
        {"monto", "5000"},
        {"monto", 50.5},
        {"forma_pago", 3},
        {"nota", Json::array()},
        {"created_at", "15/01/2025"},
    };
    for (const auto& [clave, valor] : casos) {
        Json json = Json::parse(kMovimiento);
        json[clave] = valor;
        EXPECT_THROW(CajaMovimientoModel::fromJson(json), FormatoInvalido) << clave << " = " << valor.dump();
    }
    // Kept apart from the table, which can only overwrite a key. Absence needs the key to be
    // erased.
    Json sinMonto = Json::parse(kMovimiento);
    sinMonto.erase("monto");
    EXPECT_THROW(CajaMovimientoModel::fromJson(sinMonto), FormatoInvalido);
}

}  // namespace
