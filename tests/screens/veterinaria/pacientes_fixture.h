#pragma once
// The patients list and the owner pages over the fake backend: an owner with three pets (two dogs, one of them
// deceased, and a cat), the search timer in the test's hands, the browser faked.
#include "veterinaria_fixture.h"

#include "core/platform/fakes/fake_timers.h"
#include "providers/veterinaria_providers.h"

#include <QLabel>

#include <chrono>

namespace pacientes_test {

using namespace veterinaria_test;
using namespace std::chrono_literals;
using testing_support::FakeRequest;

inline Json mascotaResumen(const char* id, const char* nombre, const char* especie, Json raza = nullptr,
                           bool fallecida = false) {
    Json m{{"id", id}, {"nombre", nombre}, {"especie", especie}, {"raza", raza}};
    m["fallecida_at"] = fallecida ? Json("2024-11-02") : Json(nullptr);
    return m;
}

// Laura Méndez with Luna (a dog), Michi (a cat) and Tom (a deceased dog); `extra` keys are set over it.
inline Json duenoJson(Json extra = Json::object()) {
    Json d{{"id", "d-1"},
           {"nombre", "Laura Méndez"},
           {"telefono", "011 15-1234-5678"},
           {"direccion", "Av. Mitre 1234, Avellaneda"},
           {"email", "laura.mendez@correo.example"},
           {"dni_cuit", "28.456.789"},
           {"mascotas",
            Json::array({mascotaResumen("m-1", "Luna", "perro", "Mestiza"), mascotaResumen("m-2", "Michi", "gato"),
                         mascotaResumen("m-3", "Tom", "perro", "Beagle", true)})}};
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    return d;
}

inline Json paginaDe(Json duenos) {
    return Json{{"data", std::move(duenos)}, {"current_page", 1}, {"last_page", 1}, {"total", 0}};
}

class PacientesFixture : public VeterinariaFixture {
protected:
    void abrirCon(std::optional<UserModel> u = duena()) {
        abrirVentana(
            Sesion::data(std::move(u)),
            {relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {})),
             navegadorWebProvider.overrideWithValue(std::shared_ptr<UrlLauncher>(navegador)),
             temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {}))});
    }
    // The owners list requests received, each as its "search" value ("<sin>" without one).
    QStringList busquedas() const {
        QStringList r;
        for (const auto& p : backend.requestsTo("GET", "/veterinaria/duenos"))
            r << p.queryValue(QStringLiteral("search")).value_or(QStringLiteral("<sin>"));
        return r;
    }
    qsizetype pedidosDeLista() const { return backend.requestsTo("GET", "/veterinaria/duenos").size(); }
    qsizetype pedidosDelDueno() const { return backend.requestsTo("GET", "/veterinaria/duenos/d-1").size(); }

    FakeTimerSource timers;
};

}  // namespace pacientes_test
