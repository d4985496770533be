// Suppliers and their current accounts read strictly, and the list's search filter.
#include "models/proveedor_cuenta_corriente_model.h"
#include "models/proveedor_model.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::con;

namespace {

// Reads suppliers and their accounts from two JSON texts and compares the resulting records, or
// expects FormatoInvalido when a key is missing or has the wrong type. The tests damage one key at
// a time, at the top level through con or by erasing it from a fresh copy, and inside a movement
// by assigning to the parsed tree. The search filter is tested by itself, as a plain value that is
// copied.
const char* const kProveedor = R"({"id": "p-1", "nombre": "Distribuidora Sur", "cuit": "30-71234567-8",
    "contacto": "Jorge", "direccion": "Av. Mitre 1200", "telefono": "011 4444-5555", "email": "ventas@sur.com.ar",
    "activo": false})";

const char* const kCuenta = R"({"saldo": 125000, "movimientos": {"current_page": 1, "last_page": 2, "total": 21,
    "data": [{"id": "m-1", "tipo": "compra", "monto": 150000, "created_at": "2025-04-01T12:00:00Z",
              "usuario": {"name": "Marta"}, "nota": null},
             {"id": "m-2", "tipo": "pago", "monto": -25000, "created_at": "2025-04-02T12:00:00Z",
              "usuario": null, "nota": "Transferencia"}]}})";

TEST(ProveedorModelTest, ReadsEveryFieldAndWithoutActivoTheSupplierIsActive) {
    // The text has activo false on purpose: the default is true, so an expected false proves that
    // the key was really read.
    EXPECT_EQ(ProveedorModel::fromJson(Json::parse(kProveedor)),
              (ProveedorModel{"p-1", "Distribuidora Sur", "30-71234567-8", "Jorge", "Av. Mitre 1200", "011 4444-5555",
                              "ventas@sur.com.ar", false}));

    const char* const kMinimo = R"({"id": "p-2", "nombre": "Sur"})";
    const ProveedorModel minimo = ProveedorModel::fromJson(Json::parse(kMinimo));
    EXPECT_TRUE(minimo.activo);
    EXPECT_EQ(minimo.cuit, std::nullopt);
    // A null activo is treated like an absent one, so the supplier is active in both cases.
    EXPECT_TRUE(ProveedorModel::fromJson(con(kMinimo, "activo", nullptr)).activo);
}

TEST(ProveedorModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheSupplier) {
    for (const char* clave : {"id", "nombre"}) {
        // Parsed anew in each pass, so that only one key is missing at a time and the failure
        // belongs to that key.
        Json json = Json::parse(kProveedor);
        json.erase(clave);
        EXPECT_THROW(ProveedorModel::fromJson(json), FormatoInvalido) << clave;
    }
    struct Caso {
        const char* clave;
        Json valor;
    };
    // activo tolerates null but is not converted from other types: both 0 and the text "true"
    // fail. The optional cuit and email are just as strict about their type once they have a
    // value.
    const std::vector<Caso> casos{
        {"id", 1}, {"cuit", 30712345678}, {"email", false}, {"activo", 0}, {"activo", "true"}};
    for (const Caso& caso : casos) {
        EXPECT_THROW(ProveedorModel::fromJson(con(kProveedor, caso.clave, caso.valor)), FormatoInvalido) << caso.clave;
    }
}

TEST(ProveedorModelTest, CopyWithHoldsExactlyTheGivenText) {
    const ProveedorFiltros inicial;
    EXPECT_EQ(inicial.search, std::nullopt);
    // copyWith stores what it is given. Passing none clears the search, as the last check shows;
    // it does not mean "keep the old text".
    const ProveedorFiltros sur = inicial.copyWith(QStringLiteral("sur"));
    EXPECT_EQ(sur.search, "sur");
    EXPECT_EQ(sur.copyWith(std::nullopt).search, std::nullopt);
}

TEST(ProveedorCuentaCorrienteModelTest, ReadsTheBalanceAndThePageOfMovements) {
    const ProveedorCuentaCorrienteModel cuenta = ProveedorCuentaCorrienteModel::fromJson(Json::parse(kCuenta));
    EXPECT_EQ(cuenta.saldo, 125000);
    EXPECT_EQ(cuenta.movimientos.lastPage(), 2);
    ASSERT_EQ(cuenta.movimientos.data().size(), 2);
    const CuentaCorrienteMovimientoModel& compra = cuenta.movimientos.data()[0];
    EXPECT_EQ(compra.tipo, "compra");
    EXPECT_EQ(compra.monto, 150000);
    // QDateTime compares instants, so this holds although the value is kept in local time. The
    // next line therefore has to check the kind of time separately.
    EXPECT_EQ(compra.createdAt, QDateTime(QDate(2025, 4, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(compra.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(compra.usuarioNombre, "Marta");
    EXPECT_EQ(compra.nota, std::nullopt);
    // The second movement is the reverse of the first: it has a note and no user, so both optional
    // values are seen filled and empty.
    EXPECT_EQ(cuenta.movimientos.data()[1].usuarioNombre, std::nullopt);
    EXPECT_EQ(cuenta.movimientos.data()[1].nota, "Transferencia");
}

TEST(ProveedorCuentaCorrienteModelTest, AMissingKeyOrOneBadMovementFailsTheAccount) {
    for (const char* clave : {"saldo", "movimientos"}) {
        Json json = Json::parse(kCuenta);
        json.erase(clave);
        EXPECT_THROW(ProveedorCuentaCorrienteModel::fromJson(json), FormatoInvalido) << clave;
    }
    EXPECT_THROW(ProveedorCuentaCorrienteModel::fromJson(con(kCuenta, "saldo", "125000")), FormatoInvalido);
    EXPECT_THROW(ProveedorCuentaCorrienteModel::fromJson(con(kCuenta, "movimientos", Json::array())), FormatoInvalido);

    struct Caso {
        const char* clave;
        Json valor;
    };
    // usuario and nota may be null, but not of another type. created_at is stricter: null and a
    // text that is no date both fail, because a movement has to have its moment.
    const std::vector<Caso> casos{
        {"id", nullptr},       {"tipo", 1},          {"monto", 25000.5}, {"created_at", nullptr},
        {"created_at", "hoy"}, {"usuario", "Marta"}, {"nota", 3}};
    for (const Caso& caso : casos) {
        Json json = Json::parse(kCuenta);
        // Only the second movement is damaged and the first stays good, so skipping a bad row or
        // checking just the first would not pass.
        json["movimientos"]["data"][1][caso.clave] = caso.valor;
        EXPECT_THROW(ProveedorCuentaCorrienteModel::fromJson(json), FormatoInvalido) << caso.clave;
    }
}

}  // namespace
