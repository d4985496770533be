#pragma once
// The customer and supplier pages in a real window over the real providers and the fake backend: records in the
// backend's answer form, and what a page sent.
#include "../caja/caja_fixture.h"

#include <QString>

#include <optional>

namespace registro_test {

using namespace caja_test;

inline Json paginaJson(Json datos) {
    const auto total = datos.size();
    return Json{{"data", std::move(datos)}, {"current_page", 1}, {"last_page", 1}, {"total", total}};
}

inline Json clienteJson(const char* id, const char* nombre) {
    Json c = Json::object();
    c["id"] = id;
    c["nombre"] = nombre;
    c["condicion_iva"] = "consumidor_final";
    return c;
}

inline Json proveedorJson(const char* id, const char* nombre) { return Json{{"id", id}, {"nombre", nombre}}; }

class RegistroFixture : public CajaFixture {
protected:
    // A fresh window for `u`, then the page `crear()` builds (in the new container) on top.
    template <typename Crear>
    auto abrirPagina(Crear crear, UserModel u = duena()) {
        abrirVentana(Sesion::data(std::move(u)));
        return empujar(crear());
    }
    // The body of the last request `metodo` `ruta`, once one came.
    std::optional<Json> enviado(const QByteArray& metodo, const QString& ruta) {
        if (!esperarHasta([&] { return !backend.requestsTo(metodo, ruta).isEmpty(); })) return std::nullopt;
        return backend.requestsTo(metodo, ruta).constLast().json();
    }
    int pedidos(const QByteArray& metodo, const QString& ruta) const {
        return int(backend.requestsTo(metodo, ruta).size());
    }
    bool esperarSnack(const QString& texto) {
        return esperarHasta([&] { return snack() == texto; });
    }
};

}  // namespace registro_test
