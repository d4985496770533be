// The staff records read from the backend's answers: the slugs kept from role and permission objects, the
// getters, and the keys whose absence or type fails the record.
#include "models/comisiones_reporte_model.h"
#include "models/empleado_model.h"

#include "core/json/json.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

using testing_support::con;

namespace {

// Reads staff records and the commissions report built from them, each from one valid text whose
// keys are then changed one by one. Role and permission objects are reduced to their slugs, and
// the administrator getter works from those, so several variants change the lists and watch the
// getters. A status is either a known enum value or a catch-all accompanied by its original text.
// The report is all or nothing: a bad date in the period or a single bad row makes the read throw.
const char* const kEmpleado = R"({"id": "u-7", "name": "Lucía Ferreyra", "email": "lucia@negocio.com.ar",
    "status": "active", "roles": [{"id": 2, "slug": "admin_comercio", "name": "Administrador"}],
    "comision_porcentaje": 5,
    "permissions": [{"id": 11, "slug": "ver_reportes"}, {"id": 12, "slug": "abrir_caja"}]})";

// The second row has a null percentage and zero sales, to show that a person without a commission
// still appears in the report.
const char* const kComisiones = R"({"desde": "2024-02-01", "hasta": "2024-02-29", "empleados": [
    {"user_id": "u-7", "name": "Lucía", "comision_porcentaje": 5, "cantidad_ventas": 12, "total_vendido": 4500000,
     "comision_calculada": 225000},
    {"user_id": "u-8", "name": "Tomás", "comision_porcentaje": null, "cantidad_ventas": 0, "total_vendido": 0,
     "comision_calculada": 0}]})";

TEST(EmpleadoModelTest, ReadsTheSlugsAndTheGetters) {
    const EmpleadoModel e = EmpleadoModel::fromJson(Json::parse(kEmpleado));
    EXPECT_EQ(e.id, "u-7");
    EXPECT_EQ(e.email, "lucia@negocio.com.ar");
    // Only the slug survives; the id and the display name of the role are left behind.
    EXPECT_EQ(e.roles, QList<QString>{"admin_comercio"});
    EXPECT_EQ(e.permissions, (QList<QString>{"ver_reportes", "abrir_caja"}));
    EXPECT_EQ(e.comisionPorcentaje, 5);
    EXPECT_TRUE(e.activo());
    EXPECT_TRUE(e.isAdminComercio());

    // Without roles: not an administrator; without permissions: an empty list; suspended: not active.
    Json sinListas = Json::parse(kEmpleado);
    // One list is erased and the other set to null, so both ways of being absent are covered in a
    // single record.
    sinListas.erase("roles");
    sinListas["permissions"] = nullptr;
    sinListas["status"] = "suspended";
    sinListas["comision_porcentaje"] = nullptr;
    const EmpleadoModel s = EmpleadoModel::fromJson(sinListas);
    EXPECT_FALSE(s.isAdminComercio());
    EXPECT_TRUE(s.permissions.isEmpty());
    EXPECT_FALSE(s.activo());
    EXPECT_EQ(s.status, EstadoEmpleado::suspended);
    EXPECT_EQ(s.comisionPorcentaje, std::nullopt);

    // The role object carries nothing but its slug, which shows that the id and name are not
    // needed. Having some role is not enough to be an administrator.
    const EmpleadoModel cajero =
        EmpleadoModel::fromJson(con(kEmpleado, "roles", Json::parse(R"([{"slug": "cajero"}])")));
    EXPECT_FALSE(cajero.isAdminComercio());
}

// The match is exact and sensitive to case, so "Active" is not "active". An unfamiliar status does
// not fail the record, but it never counts as active, which keeps the doubtful case on the
// restrictive side.
TEST(EmpleadoModelTest, AnUnknownStatusIsKeptAsItsText) {
    struct Caso {
        const char* status;
        EstadoEmpleado estado;
        const char* otro;  // the text kept for a status this version does not know
        bool activo;
    };
    // The empty status is also unknown, and its kept text is empty, just like that of a known
    // status. The enum value is what tells the two apart, not the text.
    const Caso casos[] = {
        {"active", EstadoEmpleado::active, "", true},
        {"suspended", EstadoEmpleado::suspended, "", false},
        {"invited", EstadoEmpleado::otro, "invited", false},
        {"Active", EstadoEmpleado::otro, "Active", false},
        {"", EstadoEmpleado::otro, "", false},
    };
    for (const Caso& caso : casos) {
        const EmpleadoModel e = EmpleadoModel::fromJson(con(kEmpleado, "status", caso.status));
        EXPECT_EQ(e.status, caso.estado) << caso.status;
        // For a known status this must be empty, so the text is not stored twice.
        EXPECT_EQ(e.estadoOtro, QString::fromUtf8(caso.otro)) << caso.status;
        EXPECT_EQ(e.activo(), caso.activo) << caso.status;
    }
}

TEST(EmpleadoModelTest, AMissingOrMistypedKeyFailsTheRecord) {
    struct Caso {
        const char* clave;
        Json valor;
    };
    // A role without its slug fails the record, and so does a permission given as a bare text
    // instead of an object. The percentage may be null but not a fraction: 2.5 is refused.
    const Caso casos[] = {
        {"id", nullptr},
        {"id", 7},
        {"name", nullptr},
        {"email", Json::array()},
        {"status", nullptr},
        {"status", 1},
        {"status", Json::object()},
        {"roles", "admin_comercio"},
        {"roles", Json::parse(R"([{"id": 2}])")},
        {"permissions", Json::parse(R"(["ver_reportes"])")},
        {"comision_porcentaje", "5"},
        {"comision_porcentaje", 2.5},
    };
    for (const Caso& caso : casos) {
        EXPECT_THROW(EmpleadoModel::fromJson(con(kEmpleado, caso.clave, caso.valor)), FormatoInvalido)
            << caso.clave << " = " << caso.valor.dump();
    }
    // Covers the absent key, which the table above cannot express because it always sets a value.
    Json sinEmail = Json::parse(kEmpleado);
    sinEmail.erase("email");
    EXPECT_THROW(EmpleadoModel::fromJson(sinEmail), FormatoInvalido);
}

TEST(ComisionesReporteModelTest, ReadsThePeriodAndTheRows) {
    const ComisionesReporteModel r = ComisionesReporteModel::fromJson(Json::parse(kComisiones));
    EXPECT_EQ(r.desde, QDate(2024, 2, 1));
    // 29 February is a real day in 2024, a leap year, so the end of the period must be read
    // without being moved.
    EXPECT_EQ(r.hasta, QDate(2024, 2, 29));
    // Must hold before the rows are indexed below.
    ASSERT_EQ(r.empleados.size(), 2);
    // 5 percent of the 4500000 sold is 225000; the figure comes ready in the row, in whole units.
    EXPECT_EQ(r.empleados[0].comisionCalculada, 225000);
    EXPECT_EQ(r.empleados[0].totalVendido, 4500000);
    // Null means that no percentage is set, which is kept apart from a percentage of zero.
    EXPECT_EQ(r.empleados[1].comisionPorcentaje, std::nullopt);
    EXPECT_EQ(r.empleados[1].cantidadVentas, 0);

    // A date-time keeps the day it names, whatever the machine's zone.
    EXPECT_EQ(ComisionesReporteModel::fromJson(con(kComisiones, "hasta", "2024-02-29T23:59:59Z")).hasta,
              QDate(2024, 2, 29));
}

TEST(ComisionesReporteModelTest, BadPeriodOrRowFailsTheReport) {
    struct Caso {
        const char* clave;
        Json valor;
    };
    // "2024-02-30" has the right shape but names no real day, so the calendar is checked and not
    // just the format. The three broken rows lack the calculated commission, carry the number of
    // sales as text, and lack the user id; their missing percentage is not the cause, since that
    // may be absent.
    const Caso casos[] = {
        {"desde", nullptr},
        {"desde", "ayer"},
        {"hasta", "2024-02-30"},
        {"hasta", 20240229},
        {"empleados", nullptr},
        {"empleados", Json::object()},
        {"empleados",
         Json::parse(R"([{"user_id": "u-7", "name": "Lucía", "cantidad_ventas": 1, "total_vendido": 10}])")},
        {"empleados", Json::parse(R"([{"user_id": "u-7", "name": "Lucía", "cantidad_ventas": "1", "total_vendido": 10,
                                       "comision_calculada": 0}])")},
        {"empleados", Json::parse(R"([{"name": "Lucía", "cantidad_ventas": 1, "total_vendido": 10,
                                       "comision_calculada": 0}])")},
    };
    // Each case replaces one key of a good report, so the period stays valid while the rows are
    // tested and the other way round.
    for (const Caso& caso : casos) {
        EXPECT_THROW(ComisionesReporteModel::fromJson(con(kComisiones, caso.clave, caso.valor)), FormatoInvalido)
            << caso.clave << " = " << caso.valor.dump();
    }
}

}  // namespace
