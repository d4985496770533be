// The staff repository against the fake backend: the exact requests, the bodies' keys in order (null where a
// commission is none), the period's query and the records read from realistic answers.
#include "repositories/empleados_repository.h"

#include "core/network/api_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// The stored answer for most tests here. Roles and permissions arrive as objects with a slug, and
// the null commission stands for no commission.
const char* const kEmpleado = R"({"id": "u-7", "name": "Lucía Ferreyra", "email": "lucia@negocio.com.ar",
    "status": "active", "roles": [{"slug": "cajero"}], "comision_porcentaje": null,
    "permissions": [{"slug": "ver_reportes"}]})";

class EmpleadosRepositoryTest : public ::testing::Test {
protected:
    // Built before repo, whose initializer needs the address of a backend that already exists.
    FakeBackend backend;
    EmpleadosRepository repo{EmpleadosApiService(std::make_shared<ApiClient>(backend.baseUrl()))};
};

TEST_F(EmpleadosRepositoryTest, ListarReadsAPlainListInOrder) {
    // The second record differs only in its id, so the two ids below are what proves the order is
    // kept.
    Json segundo = Json::parse(kEmpleado);
    segundo["id"] = "u-8";
    backend.on("GET", "/empleados", FakeResponse::json(200, Json::array({Json::parse(kEmpleado), segundo})));
    const QList<EmpleadoModel> lista = esperar(repo.listar());
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].id, "u-7");
    EXPECT_EQ(lista[1].id, "u-8");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/empleados");

    Json malo = Json::parse(kEmpleado);
    malo["status"] = 7;  // a mistyped record still fails the list; an unknown status text does not
    backend.clearRoutes();
    backend.on("GET", "/empleados", FakeResponse::json(200, Json::array({Json::parse(kEmpleado), malo})));
    EXPECT_THROW(esperar(repo.listar()), FormatoInvalido);
    backend.clearRoutes();
    // The list must be a bare array. The same kind of list wrapped in an object under "data" is
    // refused, even when it is empty.
    backend.on("GET", "/empleados", FakeResponse::json(200, Json{{"data", Json::array()}}));
    EXPECT_THROW(esperar(repo.listar()), FormatoInvalido);
}

TEST_F(EmpleadosRepositoryTest, CrearSendsTheKeysInOrderAndNullWithoutCommission) {
    backend.on("POST", "/empleados", FakeResponse::json(201, Json::parse(kEmpleado)));
    const EmpleadoModel creado =
        esperar(repo.crear("Lucía Ferreyra", "lucia@negocio.com.ar", "secreto1", "cajero", std::nullopt));
    // The id can only come from the answer, because crear is given none.
    EXPECT_EQ(creado.id, "u-7");
    EXPECT_EQ(backend.lastRequest().method, "POST");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/empleados");
    // Compared as text rather than as parsed JSON, so key order counts and the commission must be
    // present as null, not left out.
    EXPECT_EQ(backend.lastRequest().body,
              R"({"name":"Lucía Ferreyra","email":"lucia@negocio.com.ar","password":"secreto1","role":"cajero",)"
              R"("comision_porcentaje":null})");

    // Only the request matters in this second call: the route still answers with the first
    // employee, whose commission is null, while 7 must be sent as a number.
    esperar(repo.crear("Tomás", "tomas@negocio.com.ar", "otraclave", "admin_comercio", 7));
    EXPECT_EQ(backend.lastRequest().json()["comision_porcentaje"], 7);
}

TEST_F(EmpleadosRepositoryTest, EachChangeIsAPutOfItsOneKey) {
    // Every change gets the same unchanged record back, so the result shows that the answer is
    // read, not that the change was applied.
    backend.onPrefix("PUT", "/empleados/", FakeResponse::json(200, Json::parse(kEmpleado)));
    // Each case holds a call that takes the repository as its argument and returns the task, which
    // the loop then runs to its end. nombre only labels a failed check.
    struct Caso {
        const char* nombre;
        std::function<QCoro::Task<EmpleadoModel>(EmpleadosRepository&)> llamar;
        QByteArray cuerpo;
    };
    // The empty cases matter most: taking away all permissions sends an empty list and removing
    // the commission sends null. If the key were left out, the body would no longer say what to
    // change.
    const Caso casos[] = {
        {"permisos",
         [](EmpleadosRepository& r) {
             return r.cambiarPermisos("u-7", {"ver_reportes", "abrir_caja"});
         },
         R"({"permisos":["ver_reportes","abrir_caja"]})"},
        {"sin permisos", [](EmpleadosRepository& r) { return r.cambiarPermisos("u-7", {}); }, R"({"permisos":[]})"},
        {"comision", [](EmpleadosRepository& r) { return r.cambiarComision("u-7", 12); },
         R"({"comision_porcentaje":12})"},
        {"sin comision", [](EmpleadosRepository& r) { return r.cambiarComision("u-7", std::nullopt); },
         R"({"comision_porcentaje":null})"},
        {"suspender", [](EmpleadosRepository& r) { return r.cambiarEstado("u-7", EstadoEmpleado::suspended); },
         R"({"status":"suspended"})"},
        {"reactivar", [](EmpleadosRepository& r) { return r.cambiarEstado("u-7", EstadoEmpleado::active); },
         R"({"status":"active"})"},
        {"rol", [](EmpleadosRepository& r) { return r.cambiarRole("u-7", "admin_comercio"); },
         R"({"role":"admin_comercio"})"},
    };
    for (const Caso& caso : casos) {
        const EmpleadoModel e = esperar(caso.llamar(repo));
        // The model keeps the slug alone: {"slug": "ver_reportes"} is read as the text
        // "ver_reportes".
        EXPECT_EQ(e.permissions, QList<QString>{"ver_reportes"}) << caso.nombre;
        const FakeRequest& r = backend.lastRequest();
        EXPECT_EQ(r.method, "PUT") << caso.nombre;
        // All seven changes share this one target, so the key in the body is the only thing that
        // tells them apart.
        EXPECT_EQ(r.rawTarget, "/api/empleados/u-7") << caso.nombre;
        EXPECT_EQ(r.body, caso.cuerpo) << caso.nombre;
    }
}

TEST_F(EmpleadosRepositoryTest, ComisionesAsksForThePeriodAsDates) {
    backend.on("GET", "/empleados/comisiones", FakeResponse::json(200, Json::parse(R"({"desde": "2024-02-01",
        "hasta": "2024-02-29", "empleados": [{"user_id": "u-7", "name": "Lucía", "comision_porcentaje": 5,
        "cantidad_ventas": 3, "total_vendido": 900000, "comision_calculada": 45000}]})")));
    // A whole month in a leap year: both ends are passed as given, and the 29th must reach the
    // query unchanged.
    const ComisionesReporteModel r = esperar(repo.comisiones(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    // The dates travel as yyyy-MM-dd, desde before hasta; the target is compared as text, so that
    // order counts too.
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/empleados/comisiones?desde=2024-02-01&hasta=2024-02-29");
    ASSERT_EQ(r.empleados.size(), 1);
    // The answer is consistent: 5 % of 900000 is 45000.
    EXPECT_EQ(r.empleados[0].comisionCalculada, 45000);
}

TEST_F(EmpleadosRepositoryTest, FailuresReachTheCaller) {
    backend.on("POST", "/empleados",
               FakeResponse::json(
                   422, Json::parse(R"({"message": "El email ya existe", "errors": {"email": ["Ya existe"]}})")));
    try {
        esperar(repo.crear("Lucía", "lucia@negocio.com.ar", "secreto1", "cajero", std::nullopt));
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        // Checking the status shows that the backend's refusal arrived, which a lost connection,
        // also an ApiError, would not satisfy.
        EXPECT_EQ(e.status(), 422);
    }
    // The connection closes without an answer; the change must surface as an error to the caller.
    backend.on("PUT", "/empleados/u-7", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.cambiarRole("u-7", "cajero")), ApiError);
    // Another employee, so this route stands apart from the dropped one. The status is 200, but a
    // record with nothing except its id cannot be read.
    backend.on("PUT", "/empleados/u-8", FakeResponse::json(200, Json{{"id", "u-8"}}));
    EXPECT_THROW(esperar(repo.cambiarComision("u-8", 3)), FormatoInvalido);
}

}  // namespace
