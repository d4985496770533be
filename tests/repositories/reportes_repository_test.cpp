// The reports repository against the fake backend: each grouping's path with the period as dates, and the rows
// in the backend's order.
#include "repositories/reportes_repository.h"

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

// Gives each test a fresh fake backend and a repository whose client talks to it. The backend is
// declared first because the initializer of repo reads backend.baseUrl().
class ReportesRepositoryTest : public ::testing::Test {
protected:
    FakeBackend backend;
    ReportesRepository repo{ReportesApiService(std::make_shared<ApiClient>(backend.baseUrl()))};
};

TEST_F(ReportesRepositoryTest, EachGroupingAsksItsPathForThePeriod) {
    // One prefix registration answers all four grouping paths with the same two rows, so the loop
    // varies just the path. The first row has no "costo" and the second has it as null, and both
    // are accepted.
    backend.onPrefix("GET", "/reportes/", FakeResponse::json(200, Json::parse(R"([
        {"etiqueta": "Zona Norte", "cantidad": 4, "total_vendido": 120000, "ganancia": 30000},
        {"etiqueta": "Alimentos", "cantidad": 9, "total_vendido": 990000, "costo": null, "ganancia": null}])")));
    const std::pair<TipoReporte, QByteArray> casos[] = {
        {TipoReporte::rubro, "/api/reportes/ventas-por-rubro"},
        {TipoReporte::marca, "/api/reportes/ventas-por-marca"},
        {TipoReporte::zona, "/api/reportes/ventas-por-zona"},
        {TipoReporte::vendedor, "/api/reportes/ventas-por-vendedor"},
    };
    for (const auto& [tipo, ruta] : casos) {
        const QList<ReporteFilaModel> filas = esperar(repo.ventasPor(tipo, QDate(2024, 12, 1), QDate(2024, 12, 31)));
        EXPECT_EQ(backend.lastRequest().method, "GET");
        // The target seen by the backend has the /api prefix, which the registrations leave out.
        // Dates go in ISO form: QDate(2024, 12, 1) becomes desde=2024-12-01.
        EXPECT_EQ(backend.lastRequest().rawTarget, ruta + "?desde=2024-12-01&hasta=2024-12-31");
        ASSERT_EQ(filas.size(), 2);
        EXPECT_EQ(filas[0].etiqueta, "Zona Norte");
        EXPECT_EQ(filas[1].ganancia, std::nullopt);
    }
}

TEST_F(ReportesRepositoryTest, FailuresReachTheCaller) {
    backend.on("GET", "/reportes/ventas-por-rubro", FakeResponse::json(500, Json{{"message", "Error"}}));
    EXPECT_THROW(esperar(repo.ventasPor(TipoReporte::rubro, QDate(2024, 1, 1), QDate(2024, 1, 31))), ApiError);
    // Rows wrapped in an object are refused, even with status 200: the answer must be a plain
    // list.
    backend.on("GET", "/reportes/ventas-por-marca", FakeResponse::json(200, Json{{"filas", Json::array()}}));
    EXPECT_THROW(esperar(repo.ventasPor(TipoReporte::marca, QDate(2024, 1, 1), QDate(2024, 1, 31))), FormatoInvalido);
    // This row lacks "total_vendido" and "ganancia". Its missing "costo" is not what fails, since
    // the first test reads a row without it.
    backend.on("GET", "/reportes/ventas-por-zona",
               FakeResponse::json(200, Json::parse(R"([{"etiqueta": "Sur", "cantidad": 1}])")));
    EXPECT_THROW(esperar(repo.ventasPor(TipoReporte::zona, QDate(2024, 1, 1), QDate(2024, 1, 31))), FormatoInvalido);
}

}  // namespace
