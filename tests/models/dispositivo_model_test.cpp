// The device records: times in local time, the open register's data only when the backend sends it, and the
// keys that fail the record.
#include "models/dispositivo_model.h"

#include "core/json/json.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

using testing_support::con;

namespace {

// Reads one complete device record, then variants of it with a single key changed, to separate
// three states of the open register: no data, data with nothing inside, and full data with its
// summary. Good variants are checked through the fields and activo(), and bad ones must throw
// FormatoInvalido.
const char* const kDispositivo = R"({"id": "d-3", "nombre": "Mostrador 2", "primera_vez_at": "2024-11-02T12:00:00Z",
    "ultima_vez_at": "2025-03-10T13:45:00Z", "desactivado_at": null, "tiene_caja_abierta": true,
    "caja_abierta": {"abierta_at": "2025-03-10T11:00:00Z", "resumen": {"monto_inicial": 500000, "ventas": 1200000,
        "ingresos": 0, "retiros": 100000, "total_efectivo": 1600000, "total_tarjeta": 300000}}})";

TEST(DispositivoModelTest, ReadsTheDeviceAndItsOpenRegister) {
    const DispositivoModel d = DispositivoModel::fromJson(Json::parse(kDispositivo));
    EXPECT_EQ(d.id, "d-3");
    EXPECT_EQ(d.nombre, "Mostrador 2");
    EXPECT_TRUE(d.activo());
    EXPECT_TRUE(d.tieneCajaAbierta);
    // Checks the instant only, since 13:45 UTC equals the same moment in local time; the next line
    // checks the time spec.
    EXPECT_EQ(d.ultimaVezAt, QDateTime(QDate(2025, 3, 10), QTime(13, 45), Qt::UTC));
    EXPECT_EQ(d.ultimaVezAt.timeSpec(), Qt::LocalTime);
    // These checks follow the nesting from the outside in, because each optional must hold a value
    // before the next level can be reached.
    ASSERT_TRUE(d.cajaAbierta);
    ASSERT_TRUE(d.cajaAbierta->abiertaAt);
    EXPECT_EQ(d.cajaAbierta->abiertaAt->timeSpec(), Qt::LocalTime);
    ASSERT_TRUE(d.cajaAbierta->resumen);
    // The opening 500000 plus 1200000 in sales minus 100000 withdrawn gives this amount.
    EXPECT_EQ(d.cajaAbierta->resumen->totalEfectivo, 1600000);
    // The summary has no key for this total, and it is read as zero instead of failing the record.
    EXPECT_EQ(d.cajaAbierta->resumen->totalMercadoPago, 0);

    const DispositivoModel desactivado =
        DispositivoModel::fromJson(con(kDispositivo, "desactivado_at", "2025-03-11T09:00:00Z"));
    // The base has a null deactivation date and counts as active, so setting that date alone is
    // enough to make the device inactive.
    EXPECT_FALSE(desactivado.activo());
    EXPECT_EQ(desactivado.desactivadoAt->timeSpec(), Qt::LocalTime);

    // An open register the backend gives no data of has none, even with "tiene_caja_abierta".
    const DispositivoModel sinDatos = DispositivoModel::fromJson(con(kDispositivo, "caja_abierta", nullptr));
    EXPECT_TRUE(sinDatos.tieneCajaAbierta);
    EXPECT_FALSE(sinDatos.cajaAbierta);

    // Unlike null, an empty object gives a register that is present, but with no opening time and
    // no summary.
    const DispositivoModel vacia = DispositivoModel::fromJson(con(kDispositivo, "caja_abierta", Json::object()));
    ASSERT_TRUE(vacia.cajaAbierta);
    EXPECT_FALSE(vacia.cajaAbierta->abiertaAt);
    EXPECT_FALSE(vacia.cajaAbierta->resumen);

    Json sinNombre = Json::parse(kDispositivo);
    sinNombre.erase("nombre");
    EXPECT_EQ(DispositivoModel::fromJson(sinNombre).nombre, std::nullopt);
}

TEST(DispositivoModelTest, AMissingOrMistypedKeyFailsTheRecord) {
    struct Caso {
        const char* clave;
        Json valor;
    };
    // A null fails the keys a device must have, while the flag accepts booleans only, so 1 is
    // refused. Inside the register, a summary with nothing but its initial amount fails the whole
    // device.
    const Caso casos[] = {
        {"id", nullptr},
        {"nombre", 2},
        {"primera_vez_at", nullptr},
        {"primera_vez_at", "hace un rato"},
        {"ultima_vez_at", nullptr},
        {"desactivado_at", true},
        {"tiene_caja_abierta", nullptr},
        {"tiene_caja_abierta", 1},
        {"caja_abierta", "abierta"},
        {"caja_abierta", Json::parse(R"({"abierta_at": 5})")},
        {"caja_abierta", Json::parse(R"({"resumen": {"monto_inicial": 1}})")},
    };
    for (const Caso& caso : casos) {
        EXPECT_THROW(DispositivoModel::fromJson(con(kDispositivo, caso.clave, caso.valor)), FormatoInvalido)
            << caso.clave << " = " << caso.valor.dump();
    }
}

}  // namespace
