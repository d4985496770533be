// The clinic state holders over the fake backend: the owners list follows the search text, the records are
// one entry per id dropped once unwatched, and the search text lives on.
#include "providers/veterinaria_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;

namespace {

// Checks the clinic providers' lifetimes and dependencies with a fake backend that numbers its
// requests. The owners, pets and due-doses routes share one counter, and the number travels back
// inside a field of the model, so equal values on two reads mean that no new request was made.
// Subscriptions matter here: a test holds them to keep entries alive, and lets them go out of
// scope to have the entries dropped. Disposal needs the event loop to run, so a test must process
// events before checking for it.
class VeterinariaProvidersTest : public ::testing::Test {
protected:
    VeterinariaProvidersTest() {
        // The owner's name tells what was asked and how many requests came before.
        backend.on("GET", "/veterinaria/duenos", [this](const FakeRequest& r) {
            Json p = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
            p["data"] = Json::array(
                {Json{{"id", "cl-1"},
                      {"nombre", r.queryValue("search").value_or("todos") + "#" + QString::number(++pedidos)}}});
            return FakeResponse::json(200, p);
        });
        backend.onPrefix("GET", "/veterinaria/mascotas/", [this](const FakeRequest& r) {
            // The path begins with a slash, so section 0 is empty and "/veterinaria/mascotas/m-1"
            // has its id in section 3.
            const QString id = r.path.section('/', 3, 3);
            return FakeResponse::json(200, Json{{"id", id},
                                                {"cliente_id", "cl-1"},
                                                {"nombre", id + "#" + QString::number(++pedidos)},
                                                {"especie", "perro"}});
        });
        backend.on("GET", "/veterinaria/vacunas", [this](const FakeRequest& r) {
            Json d = Json::parse(R"({"data": [], "resumen": {"por_vencer": 0, "vencidas": 0}})");
            // The requested status is used as the key, so the number lands in that count and the
            // other stays 0. Reading the wrong one, or sending the wrong status, would not give
            // the expected number.
            d["resumen"][r.queryValue("estado").value_or("?").toStdString()] = ++pedidos;
            return FakeResponse::json(200, d);
        });
    }

    std::vector<Override> sobre() {
        const QString url = backend.baseUrl();
        // The container gets a client built for the backend's address, with no session token.
        return {apiClientProvider.overrideWith([url](Ref&) { return std::make_unique<ApiClient>(url); })};
    }

    QString primerDueno() { return esperar(c.read(duenosProvider.future())).data().at(0).nombre; }
    QString mascota(const QString& id) { return esperar(c.read(mascotaProvider(id).future())).nombre; }

    int pedidos = 0;
    FakeBackend backend;
    ProviderContainer c{ProviderContainerOptions{.retries = false}, sobre()};
};

TEST_F(VeterinariaProvidersTest, TheOwnersListIsLoadedForTheSearchTextAndAgainWhenItChanges) {
    // Held for the whole test, so the list stays watched between one read and the next.
    auto sub = c.listen(duenosProvider, [](const auto&) {});
    EXPECT_EQ(primerDueno(), "todos#1");
    // With an empty search text the parameter is left out altogether, not sent empty.
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/veterinaria/duenos?page=1");
    // The spaces around the text must not reach the backend, which would otherwise echo them in
    // the name.
    c.read(busquedaPacientesProvider.notifier()).setState(QStringLiteral(" Toby "));
    EXPECT_EQ(primerDueno(), "Toby#2");
    EXPECT_EQ(primerDueno(), "Toby#2");
}

TEST_F(VeterinariaProvidersTest, RecordsAreDroppedOnceUnwatchedWhileTheSearchTextLivesOn) {
    // Nobody listens to this provider in the test, so its value has to survive the event
    // processing below without being watched.
    c.read(busquedaPacientesProvider.notifier()).setState(QStringLiteral("Laura"));
    {
        auto sub = c.listen(mascotaProvider(QStringLiteral("m-1")), [](const auto&) {});
        auto otra = c.listen(mascotaProvider(QStringLiteral("m-2")), [](const auto&) {});
        EXPECT_EQ(mascota("m-1"), "m-1#1");
        EXPECT_EQ(mascota("m-2"), "m-2#2");
        // Read again after m-2, and still number 1: the two records have separate entries.
        EXPECT_EQ(mascota("m-1"), "m-1#1");
    }
    // Both subscriptions have ended; running the event loop lets the container drop the records
    // they kept alive.
    procesarEventos();
    EXPECT_FALSE(c.exists(mascotaProvider(QStringLiteral("m-1"))));
    EXPECT_EQ(c.read(busquedaPacientesProvider), "Laura");
    auto sub = c.listen(mascotaProvider(QStringLiteral("m-1")), [](const auto&) {});
    // Number 3 shows a new request, since the two first loads used 1 and 2.
    EXPECT_EQ(mascota("m-1"), "m-1#3");
}

TEST_F(VeterinariaProvidersTest, EachDueDosesChoiceHasItsEntryAndInvalidatingTheFamilyReloadsThem) {
    // Both choices are watched before either is read, so both entries are alive when the family is
    // invalidated.
    auto porVencer = c.listen(dosisPendientesProvider(DosisPendientesModel::kPorVencer), [](const auto&) {});
    auto vencidas = c.listen(dosisPendientesProvider(DosisPendientesModel::kVencidas), [](const auto&) {});
    const auto leer = [this](const QString& estado) {
        return esperar(c.read(dosisPendientesProvider(estado).future()));
    };
    // One request each, 1 and 2 in either order: the two are sent at once and may reach the backend either way.
    const int primera = leer(DosisPendientesModel::kPorVencer).porVencer;
    // Each choice is read through its own count, the one the backend filled for that status.
    const int segunda = leer(DosisPendientesModel::kVencidas).vencidas;
    EXPECT_EQ(std::min(primera, segunda), 1);
    EXPECT_EQ(std::max(primera, segunda), 2);
    // Given the family without an argument, so it covers both entries and not a single status.
    c.invalidate(dosisPendientesProvider);
    // Both asked again (3 and 4 in either order).
    EXPECT_GT(leer(DosisPendientesModel::kPorVencer).porVencer, 2);
    // The first round used up 1 and 2, so a larger number can only come from a new request.
    EXPECT_GT(leer(DosisPendientesModel::kVencidas).vencidas, 2);
}

}  // namespace
