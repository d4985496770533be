#pragma once
// The staff pages in a real window over the real providers and the fake backend (the window of the cash
// register tests), with the records of the answers and the month's clock.
#include "../caja/caja_fixture.h"

#include "core/platform/fakes/fake_clock.h"
#include "providers/empleados_providers.h"

#include <QComboBox>
#include <QTest>

namespace empleados_test {

using namespace caja_test;

inline Json empleadoJson(const char* id, const char* nombre, std::vector<const char*> roles,
                         const char* estado = "active", std::optional<int> comision = std::nullopt,
                         std::vector<const char*> permisos = {}) {
    Json r = Json::array();
    for (const char* s : roles) r.push_back(Json{{"slug", s}});
    Json p = Json::array();
    for (const char* s : permisos) p.push_back(Json{{"slug", s}});
    return Json{
        {"id", id},         {"name", nombre}, {"email", std::string(id) + "@negocio.com.ar"},
        {"status", estado}, {"roles", r},     {"comision_porcentaje", comision ? Json(*comision) : Json(nullptr)},
        {"permissions", p}};
}

class EmpleadosFixture : public CajaFixture {
protected:
    // The window for the signed-in owner "u-1", the report's month from `reloj`.
    void abrir(std::vector<Override> extra = {}) {
        extra.push_back(relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {})));
        abrirVentana(Sesion::data(duena()), std::move(extra));
    }
    void esperarCarga(const auto& provider) {
        EXPECT_TRUE(esperarHasta([&] { return !c->container().read(provider).isLoading(); }));
        procesarEventos();
    }
    int pedidos(const QByteArray& metodo, const QString& ruta) const {
        return int(backend.requestsTo(metodo, ruta).size());
    }

    FakeClock reloj{QDateTime(QDate(2025, 1, 15), QTime(15, 0), Qt::UTC)};
};

}  // namespace empleados_test
