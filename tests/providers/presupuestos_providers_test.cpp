// The quotes state holders over the fake backend: the list is the first page, and each quote has its entry,
// kept until invalidated.
#include "providers/presupuestos_providers.h"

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

// The notes name the quote and how many times it was asked, so a stale or mixed value shows.
Json presupuesto(const QString& id, const QString& observaciones) {
    Json p = Json::parse(R"({"numero": 1, "total": 100})");
    p["id"] = id;
    p["observaciones"] = observaciones;
    return p;
}

class PresupuestosProvidersTest : public ::testing::Test {
protected:
    PresupuestosProvidersTest() {
        backend.onPrefix("GET", "/presupuestos/", [this](const FakeRequest& r) {
            const QString id = r.path.section('/', 2, 2);
            return FakeResponse::json(200, presupuesto(id, id + "#" + QString::number(++pedidos)));
        });
        backend.on("GET", "/presupuestos", [](const FakeRequest& r) {
            Json p = Json::parse(R"({"current_page": 1, "last_page": 1, "total": 1})");
            p["data"] = Json::array({presupuesto("pr-1", "pagina " + r.queryValue("page").value_or("?"))});
            return FakeResponse::json(200, p);
        });
    }

    QString notas(const QString& id) { return *esperar(c.read(presupuestoDetailProvider(id).future())).observaciones; }

    int pedidos = 0;
    FakeBackend backend;
    QTemporaryDir dir;
    ProviderContainer c{ProviderContainerOptions{.retries = false}, overridesDeDatos(backend, dir.path())};
};

TEST_F(PresupuestosProvidersTest, EachQuoteHasItsEntryKeptUntilInvalidated) {
    EXPECT_EQ(notas("pr-1"), "pr-1#1");
    EXPECT_EQ(notas("pr-2"), "pr-2#2");
    EXPECT_EQ(notas("pr-1"), "pr-1#1");
    c.invalidate(presupuestoDetailProvider("pr-1"));
    EXPECT_EQ(notas("pr-1"), "pr-1#3");
    EXPECT_EQ(notas("pr-2"), "pr-2#2");
}

TEST_F(PresupuestosProvidersTest, TheListIsTheFirstPage) {
    EXPECT_EQ(esperar(c.read(presupuestosListProvider.future())).data().at(0).observaciones, "pagina 1");
}

}  // namespace
