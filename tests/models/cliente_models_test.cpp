// Customers and their current accounts read strictly: every field, the defaults of an absent discount and
// active flag, and the shapes that fail a record.
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"

#include "core/json/json.h"
#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using testing_support::con;

namespace {

// The discount of 10 and the false active flag differ from their defaults of 0 and true, so the
// test can tell a value that was read from one that was filled in.
const char* const kClienteCompleto = R"({
    "id": "c-1", "nombre": "Lucía Ferrando", "dni_cuit": "20-31444555-6", "condicion_iva": "responsable_inscripto",
    "direccion": "Av. Colón 1200", "telefono": "351 555 1234", "email": "lucia@correo.com.ar", "zona": "Centro",
    "porcentaje_descuento": 10, "activo": false, "limite_cuenta_corriente": 5000000,
    "created_at": "2025-01-02T10:00:00Z"
})";

// Required keys only. The tests below use it both as it stands and with every optional key set to
// null.
const char* const kClienteMinimo = R"({"id": "c-2", "nombre": "Mostrador", "condicion_iva": "consumidor_final"})";

// The movements add up to 150000 - 25000 = 125000 and the balance is -125000, so the signs are
// opposite: a sale is a positive movement but pushes the balance down. The page holds two of 42
// movements, so a balance cannot be worked out from one page.
const char* const kCuenta = R"({
    "saldo": -125000, "limite": 500000,
    "movimientos": {"data": [
        {"id": "m-1", "tipo": "venta", "monto": 150000, "created_at": "2025-03-10T13:45:00Z",
         "usuario": {"id": 4, "name": "Ana"}, "nota": null},
        {"id": "m-2", "tipo": "pago", "monto": -25000, "created_at": "2025-03-11T09:00:00-03:00",
         "usuario": null, "nota": "Transferencia"}
    ], "current_page": 1, "last_page": 3, "total": 42}
})";

TEST(ClienteModelTest, ReadsEveryField) {
    const ClienteModel c = ClienteModel::fromJson(Json::parse(kClienteCompleto));
    // The expected record is filled by hand and compared as a whole, so a single wrong field fails
    // the test. A new field that takes part in the comparison must be set here as well.
    ClienteModel esperado;
    esperado.id = "c-1";
    esperado.nombre = "Lucía Ferrando";
    esperado.dniCuit = "20-31444555-6";
    esperado.condicionIva = "responsable_inscripto";
    esperado.direccion = "Av. Colón 1200";
    esperado.telefono = "351 555 1234";
    esperado.email = "lucia@correo.com.ar";
    esperado.zona = "Centro";
    esperado.porcentajeDescuento = 10;
    esperado.activo = false;
    esperado.limiteCuentaCorriente = 5000000;
    EXPECT_EQ(c, esperado);
}

TEST(ClienteModelTest, AnAbsentOrNullDiscountIsZeroAndAnAbsentOrNullActiveFlagIsTrue) {
    const ClienteModel minimo = ClienteModel::fromJson(Json::parse(kClienteMinimo));
    EXPECT_EQ(minimo.porcentajeDescuento, 0);
    EXPECT_TRUE(minimo.activo);
    // No limit is kept apart from a limit of zero, so code that uses it must handle the empty
    // case. The discount is different: its absence really becomes 0.
    EXPECT_EQ(minimo.limiteCuentaCorriente, std::nullopt);
    EXPECT_EQ(minimo.dniCuit, std::nullopt);

    Json nulos = Json::parse(kClienteMinimo);
    for (const char* clave : {"dni_cuit", "direccion", "telefono", "email", "zona", "porcentaje_descuento", "activo",
                              "limite_cuenta_corriente"})
        nulos[clave] = nullptr;
    // The nulls must give the same record as the missing keys, including the active flag, where
    // null means true and not false.
    EXPECT_EQ(ClienteModel::fromJson(nulos), minimo);
}

TEST(ClienteModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheCustomer) {
    for (const char* clave : {"id", "nombre", "condicion_iva"}) {
        Json json = Json::parse(kClienteCompleto);
        json.erase(clave);
        EXPECT_THROW(ClienteModel::fromJson(json), FormatoInvalido) << clave;
    }
    // The tax number fails as a JSON number even though its digits are right, because it is text.
    // The discount must be a whole number, so both 10.5 and "10" are refused, and the active flag
    // accepts neither 1 nor "true".
    const std::vector<std::pair<const char*, Json>> casos = {
        {"id", 1},
        {"nombre", nullptr},
        {"condicion_iva", nullptr},
        {"dni_cuit", 20314445556},
        {"telefono", Json::array()},
        {"porcentaje_descuento", 10.5},
        {"porcentaje_descuento", "10"},
        {"activo", 1},
        {"activo", "true"},
        {"limite_cuenta_corriente", 5000.25},
    };
    for (const auto& [clave, valor] : casos)
        EXPECT_THROW(ClienteModel::fromJson(con(kClienteCompleto, clave, valor)), FormatoInvalido)
            << clave << " = " << valor.dump();
    EXPECT_THROW(ClienteModel::fromJson(Json::array()), FormatoInvalido);
}

TEST(ClienteCuentaCorrienteModelTest, ReadsTheBalanceTheLimitAndAPageOfMovementsInLocalTime) {
    const ClienteCuentaCorrienteModel cuenta = ClienteCuentaCorrienteModel::fromJson(Json::parse(kCuenta));
    EXPECT_EQ(cuenta.saldo, -125000);
    EXPECT_EQ(cuenta.limite, 500000);
    EXPECT_EQ(cuenta.movimientos.currentPage(), 1);
    EXPECT_EQ(cuenta.movimientos.lastPage(), 3);
    // The code below indexes positions 0 and 1, so a shorter list has to end the test here.
    ASSERT_EQ(cuenta.movimientos.data().size(), 2);

    const CuentaCorrienteMovimientoModel& venta = cuenta.movimientos.data()[0];
    EXPECT_EQ(venta.id, "m-1");
    // Comparing with the model's constant ties it to the text "venta" in the JSON. If either
    // changes alone, this fails.
    EXPECT_EQ(venta.tipo, CuentaCorrienteMovimientoModel::kTipoVenta);
    EXPECT_EQ(venta.monto, 150000);
    // This compares the instant and the next line the zone; neither check alone would catch both a
    // shifted time and a value left in UTC.
    EXPECT_EQ(venta.createdAt, QDateTime(QDate(2025, 3, 10), QTime(13, 45), Qt::UTC));
    EXPECT_EQ(venta.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(venta.usuarioNombre, "Ana");
    EXPECT_EQ(venta.nota, std::nullopt);

    const CuentaCorrienteMovimientoModel& pago = cuenta.movimientos.data()[1];
    EXPECT_EQ(pago.tipo, CuentaCorrienteMovimientoModel::kTipoPago);
    EXPECT_EQ(pago.monto, -25000);
    // The text says 09:00 at three hours behind UTC, which is 12:00 UTC. Dropping the offset and
    // reading it as UTC would give 09:00 and fail.
    EXPECT_EQ(pago.createdAt, QDateTime(QDate(2025, 3, 11), QTime(12, 0), Qt::UTC));
    // A null user is valid and leaves the name empty; the movement is still kept.
    EXPECT_EQ(pago.usuarioNombre, std::nullopt);
    EXPECT_EQ(pago.nota, "Transferencia");

    // A null limit means that none is set, and it does not fail the account. The balance has no
    // such allowance, as the next test shows.
    EXPECT_EQ(ClienteCuentaCorrienteModel::fromJson(con(kCuenta, "limite", nullptr)).limite, std::nullopt);
}

TEST(ClienteCuentaCorrienteModelTest, ABadAccountOrABadMovementFailsTheAccount) {
    Json sinSaldo = Json::parse(kCuenta);
    sinSaldo.erase("saldo");
    EXPECT_THROW(ClienteCuentaCorrienteModel::fromJson(sinSaldo), FormatoInvalido);
    Json sinMovimientos = Json::parse(kCuenta);
    sinMovimientos.erase("movimientos");
    EXPECT_THROW(ClienteCuentaCorrienteModel::fromJson(sinMovimientos), FormatoInvalido);
    // The movements must be a page object with its own counters, so a bare array fails even when
    // it is empty. Null fails too, which means an account without movements still needs a page
    // around its empty list.
    for (const auto& [clave, valor] : std::vector<std::pair<const char*, Json>>{
             {"saldo", "-125000"}, {"limite", 10.5}, {"movimientos", Json::array()}, {"movimientos", nullptr}})
        EXPECT_THROW(ClienteCuentaCorrienteModel::fromJson(con(kCuenta, clave, valor)), FormatoInvalido) << clave;

    // One movement spoilt at a time.
    const std::vector<std::pair<const char*, Json>> movimientos = {
        {"id", nullptr},
        {"tipo", 1},
        {"monto", 1500.5},
        {"created_at", "ayer"},
        {"created_at", nullptr},
        {"usuario", "Ana"},
        {"usuario", Json{{"name", 4}}},
        {"nota", 3},
    };
    for (const auto& [clave, valor] : movimientos) {
        Json json = Json::parse(kCuenta);
        // Alters the second movement and leaves the first valid, so the failure shows that every
        // element is checked and that a bad one is not dropped from the list. The user of this
        // movement is normally null, so the two user cases replace an accepted value with a badly
        // shaped one.
        json["movimientos"]["data"][1][clave] = valor;
        EXPECT_THROW(ClienteCuentaCorrienteModel::fromJson(json), FormatoInvalido) << clave << " = " << valor.dump();
    }
}

TEST(ClienteEstadisticasModelTest, ReadsTheThreePeriodsAndFailsOnAMissingOrBadOne) {
    // All the totals and counts differ between the periods, so reading one period into another's
    // field would be noticed.
    const char* const base = R"({"hoy": {"total": 1500, "cantidad": 1}, "mes": {"total": 98000, "cantidad": 7},
                                 "anio": {"total": 1250000, "cantidad": 61}})";
    const ClienteEstadisticasModel e = ClienteEstadisticasModel::fromJson(Json::parse(base));
    EXPECT_EQ(e.hoy, (ClienteResumenPeriodo{1500, 1}));
    EXPECT_EQ(e.mes, (ClienteResumenPeriodo{98000, 7}));
    EXPECT_EQ(e.anio, (ClienteResumenPeriodo{1250000, 61}));

    // Each period goes through four faults: absent, null, without its count, and with a fractional
    // total. There is no zero default here, so a customer with no purchases needs explicit zeros.
    for (const char* periodo : {"hoy", "mes", "anio"}) {
        Json sinPeriodo = Json::parse(base);
        sinPeriodo.erase(periodo);
        EXPECT_THROW(ClienteEstadisticasModel::fromJson(sinPeriodo), FormatoInvalido) << periodo;
        EXPECT_THROW(ClienteEstadisticasModel::fromJson(con(base, periodo, nullptr)), FormatoInvalido) << periodo;
        EXPECT_THROW(ClienteEstadisticasModel::fromJson(con(base, periodo, Json{{"total", 1}})), FormatoInvalido)
            << periodo;
        EXPECT_THROW(ClienteEstadisticasModel::fromJson(con(base, periodo, Json{{"total", 1.5}, {"cantidad", 1}})),
                     FormatoInvalido)
            << periodo;
    }
}

}  // namespace
