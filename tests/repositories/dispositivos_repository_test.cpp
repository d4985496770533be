// The devices repository against the fake backend: the list, the two bodiless changes and closing another
// device's register (the declared amount only, no device id of this installation).
#include "repositories/dispositivos_repository.h"

#include "core/network/api_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// One device as the backend lists it. nombre is null so that the list test can tell std::nullopt
// from an empty text, and the same record with one key erased becomes its malformed case.
const char* const kDispositivo = R"({"id": "d-3", "nombre": null, "primera_vez_at": "2024-11-02T12:00:00Z",
    "ultima_vez_at": "2025-03-10T13:45:00Z", "desactivado_at": null, "tiene_caja_abierta": false,
    "caja_abierta": null})";

// The figures agree with each other: 500000 + 1200000 + 0 - 100000 = 1600000 calculated, and
// 1550000 declared - 1600000 = -50000. Change one and the others must follow.
const char* const kCajaCerrada = R"({"id": "c-4", "monto_inicial": 500000, "monto_final_declarado": 1550000,
    "monto_final_calculado": 1600000, "diferencia": -50000, "estado": "cerrada",
    "cerrada_at": "2025-03-10T21:00:00Z", "usuario": {"name": "Lucía"}, "nombre_dispositivo": "Mostrador 2",
    "resumen": {"monto_inicial": 500000, "ventas": 1200000, "ingresos": 0, "retiros": 100000,
                "total_efectivo": 1600000, "total_tarjeta": 300000}})";

class DispositivosRepositoryTest : public ::testing::Test {
protected:
    // Must stay declared before repo: members are built in declaration order, and repo's
    // initializer already calls backend.baseUrl().
    FakeBackend backend;
    DispositivosRepository repo{DispositivosApiService(std::make_shared<ApiClient>(backend.baseUrl()))};
};

TEST_F(DispositivosRepositoryTest, ListarReadsAPlainList) {
    backend.on("GET", "/dispositivos", FakeResponse::json(200, Json::array({Json::parse(kDispositivo)})));
    const QList<DispositivoModel> lista = esperar(repo.listar());
    // Fatal on purpose of the next lines, since lista[0] on an empty list would be out of range.
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].id, "d-3");
    EXPECT_EQ(lista[0].nombre, std::nullopt);
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/dispositivos");

    Json malo = Json::parse(kDispositivo);
    malo.erase("tiene_caja_abierta");
    backend.clearRoutes();
    backend.on("GET", "/dispositivos", FakeResponse::json(200, Json::array({malo})));
    // A missing flag is not read as false; one incomplete record fails the whole list.
    EXPECT_THROW(esperar(repo.listar()), FormatoInvalido);
}

TEST_F(DispositivosRepositoryTest, DesactivarYReactivarArePostsWithoutBody) {
    // One prefix route serves both changes. Its 204 carries no body, so neither call may depend on
    // reading an answer.
    backend.onPrefix("POST", "/dispositivos/", FakeResponse::empty(204));
    esperar(repo.desactivar("d-3"));
    EXPECT_EQ(backend.lastRequest().method, "POST");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/dispositivos/d-3/desactivar");
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());
    esperar(repo.reactivar("d-3"));
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/dispositivos/d-3/reactivar");
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());
}

TEST_F(DispositivosRepositoryTest, CerrarCajaSendsOnlyTheDeclaredAmountAndReadsTheClosedRegister) {
    backend.on("POST", "/dispositivos/d-3/cerrar-caja", FakeResponse::json(200, Json::parse(kCajaCerrada)));
    const CajaModel caja = esperar(repo.cerrarCaja("d-3", 1550000));
    // The bytes are compared whole, so an added key, such as a device id, would fail here.
    EXPECT_EQ(backend.lastRequest().body, R"({"monto_final_declarado":1550000})");
    EXPECT_EQ(caja.estado, CajaModel::kEstadoCerrada);
    EXPECT_EQ(caja.diferencia, -50000);
    // The answer has no such key: a close the backend has confirmed is not waiting to be synced.
    EXPECT_FALSE(caja.pendienteSync);
}

TEST_F(DispositivosRepositoryTest, FailuresReachTheCaller) {
    backend.on("POST", "/dispositivos/d-1/desactivar", FakeResponse::json(403, Json{{"message", "No autorizado"}}));
    try {
        esperar(repo.desactivar("d-1"));
        // FAIL returns from the test instead of throwing, so the catch below cannot hide a call
        // that succeeded.
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 403);
    }
    // No offline path: a lost connection is an error, not a queued close.
    backend.on("POST", "/dispositivos/d-2/cerrar-caja", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.cerrarCaja("d-2", 100)), ApiError);
    // Valid JSON with status 200 but only an id: the failure must come from reading the record,
    // not from HTTP.
    backend.on("POST", "/dispositivos/d-3/cerrar-caja", FakeResponse::json(200, Json{{"id", "c-4"}}));
    EXPECT_THROW(esperar(repo.cerrarCaja("d-3", 100)), FormatoInvalido);
}

}  // namespace
