// The staff, devices and reports state holders over the fake backend: the months start at the clock's month
// and move a month at a time, the reports follow the grouping and the month, and the lists are kept until
// invalidated.
#include "providers/dispositivos_providers.h"
#include "providers/empleados_providers.h"
#include "providers/reportes_providers.h"

#include "core/platform/fakes/fake_clock.h"

#include "support/async_test.h"
#include "support/datos_de_prueba.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::overridesDeDatos;

namespace {

// Checks how the report, commission, staff and device providers depend on the clock, the month and
// the grouping. The fixture adds a fixed clock to the data overrides, and the fake backend either
// echoes the requested dates or numbers its answers. Changing a provider's state and reading the
// dependent future again therefore shows whether a new request went out and what it asked for. The
// clock is wrapped in a shared pointer that deletes nothing, because the fixture owns it; it must
// outlive the container.
std::vector<Override> conReloj(std::vector<Override> overrides, FakeClock& reloj) {
    overrides.push_back(relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {})));
    return overrides;
}

class PersonalProvidersTest : public ::testing::Test {
protected:
    PersonalProvidersTest() {
        // Each answer names what was asked, so a stale value shows.
        backend.onPrefix("GET", "/reportes/", [](const FakeRequest& r) {
            // Section 2 is what follows the prefix: "/reportes/ventas-por-rubro" gives
            // "ventas-por-rubro", and the two dates are appended to it. A missing date would show
            // as "?".
            const QString etiqueta = r.path.section('/', 2) + " " + r.queryValue("desde").value_or("?") + " " +
                                     r.queryValue("hasta").value_or("?");
            return FakeResponse::json(
                200, Json::array({Json{{"etiqueta", etiqueta}, {"cantidad", 1}, {"total_vendido", 1}}}));
        });
        backend.on("GET", "/empleados/comisiones", [](const FakeRequest& r) {
            // The dates come back as they were asked, so the model's range is the range the
            // provider sent.
            return FakeResponse::json(200, Json{{"desde", r.queryValue("desde").value_or("?")},
                                                {"hasta", r.queryValue("hasta").value_or("?")},
                                                {"empleados", Json::array()}});
        });
        backend.on("GET", "/empleados", [this](const FakeRequest&) {
            // The id is the request's number, counted from 1. The devices route uses the same
            // counter, so the ids expected in a test depend on the order of the loads across both
            // lists.
            return FakeResponse::json(200, Json::array({Json{{"id", QString::number(++pedidos)},
                                                             {"name", "Ana"},
                                                             {"email", "ana@negocio.com.ar"},
                                                             {"status", "active"}}}));
        });
        backend.on("GET", "/dispositivos", [this](const FakeRequest&) {
            return FakeResponse::json(200, Json::array({Json{{"id", QString::number(++pedidos)},
                                                             {"primera_vez_at", "2024-11-02T12:00:00Z"},
                                                             {"ultima_vez_at", "2025-03-10T13:45:00Z"},
                                                             {"tiene_caja_abierta", false}}}));
        });
    }

    QString primeraFila() { return esperar(c.read(reporteDataProvider.future())).at(0).etiqueta; }

    int pedidos = 0;
    FakeBackend backend;
    QTemporaryDir dir;
    // The middle of a leap-year February: the first day must be derived from the 15th, and the
    // last day must come out as the 29th.
    FakeClock reloj{QDateTime(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC)};
    // Declared last, so it is built after the backend, directory and clock that its overrides use,
    // and destroyed before them.
    ProviderContainer c{ProviderContainerOptions{.retries = false},
                        conReloj(overridesDeDatos(backend, dir.path()), reloj)};
};

TEST_F(PersonalProvidersTest, TheReportFollowsTheGroupingAndTheMonth) {
    EXPECT_EQ(c.read(reporteTipoProvider), TipoReporte::rubro);
    EXPECT_EQ(c.read(reporteMesProvider), QDate(2024, 2, 1));
    EXPECT_EQ(primeraFila(), "ventas-por-rubro 2024-02-01 2024-02-29");

    // Only the report's name may change in the next answer; the month stays where it was.
    c.read(reporteTipoProvider.notifier()).setState(TipoReporte::vendedor);
    EXPECT_EQ(primeraFila(), "ventas-por-vendedor 2024-02-01 2024-02-29");

    // Back across the year: December has its 31st and stays in its year.
    c.read(reporteMesProvider.notifier()).anterior();
    c.read(reporteMesProvider.notifier()).anterior();
    EXPECT_EQ(c.read(reporteMesProvider), QDate(2023, 12, 1));
    EXPECT_EQ(primeraFila(), "ventas-por-vendedor 2023-12-01 2023-12-31");
    // One step forward crosses the year the other way, from December 2023 to January 2024.
    c.read(reporteMesProvider.notifier()).siguiente();
    EXPECT_EQ(primeraFila(), "ventas-por-vendedor 2024-01-01 2024-01-31");
}

TEST_F(PersonalProvidersTest, TheCommissionsFollowTheirOwnMonth) {
    EXPECT_EQ(c.read(comisionesMesProvider), QDate(2024, 2, 1));
    ComisionesReporteModel r = esperar(c.read(comisionesReporteProvider.future()));
    EXPECT_EQ(r.desde, QDate(2024, 2, 1));
    EXPECT_EQ(r.hasta, QDate(2024, 2, 29));

    // From February to March the end moves from the 29th to the 31st, so it is worked out again
    // for the new month and not carried over.
    c.read(comisionesMesProvider.notifier()).siguiente();
    r = esperar(c.read(comisionesReporteProvider.future()));
    EXPECT_EQ(r.hasta, QDate(2024, 3, 31));
    // The reports' month is another one.
    EXPECT_EQ(c.read(reporteMesProvider), QDate(2024, 2, 1));
}

TEST_F(PersonalProvidersTest, TheListsAreKeptUntilInvalidated) {
    EXPECT_EQ(esperar(c.read(empleadosListProvider.future())).at(0).id, "1");
    EXPECT_EQ(esperar(c.read(empleadosListProvider.future())).at(0).id, "1");
    // The id is 2 because the second staff read above sent nothing; had it asked again, the
    // devices would have got 3.
    EXPECT_EQ(esperar(c.read(dispositivosListProvider.future())).at(0).id, "2");
    c.invalidate(empleadosListProvider);
    // The devices took number 2, so the reloaded staff list gets 3.
    EXPECT_EQ(esperar(c.read(empleadosListProvider.future())).at(0).id, "3");
    // Still 2: invalidating the staff list leaves the devices' entry alone.
    EXPECT_EQ(esperar(c.read(dispositivosListProvider.future())).at(0).id, "2");
    c.invalidate(dispositivosListProvider);
    EXPECT_EQ(esperar(c.read(dispositivosListProvider.future())).at(0).id, "4");
}

}  // namespace
