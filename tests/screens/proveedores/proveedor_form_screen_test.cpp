// The supplier form: the bodies of a new and an edited supplier, the blank name, and a save without an answer,
// which suppliers do not keep offline.
#include "screens/proveedores/proveedor_form_screen.h"

#include "../comun/registro_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/interruptor.h"
#include "providers/proveedores_providers.h"

#include <functional>

namespace {

using namespace registro_test;

// The record of p-3 as the server holds it. It serves three ends: the answer to the PUT, the
// answer to the GET of the detail, and the model the edit test opens. The null "direccion" has to
// show as an empty field and stay out of the body; the false "activo" has to show as a switch that
// is off and still be sent.
Json editadoJson() {
    return Json{{"id", "p-3"},
                {"nombre", "Distribuidora Norte"},
                {"cuit", "30-71234567-8"},
                {"contacto", "Raúl"},
                {"direccion", nullptr},
                {"telefono", "351 422 1100"},
                {"email", "ventas@norte.com.ar"},
                {"activo", false}};
}

// The routes set here let a save and the reloads after it succeed. A test that needs another
// outcome registers its route again before it saves, as the one without an answer does for POST.
class ProveedorFormTest : public RegistroFixture {
protected:
    void SetUp() override {
        RegistroFixture::SetUp();
        backend.on("POST", "/proveedores", FakeResponse::json(201, proveedorJson("p-1", "Distribuidora Norte")));
        backend.on("PUT", "/proveedores/p-3", FakeResponse::json(200, editadoJson()));
        backend.on("GET", "/proveedores", FakeResponse::json(200, paginaJson(Json::array())));
        backend.on("GET", "/proveedores/p-3", FakeResponse::json(200, editadoJson()));
    }
    // Without a supplier the screen opens for a new one, with a supplier it opens for editing. The
    // lambda holds `p` by reference and moves it out, so it has to run once and before this method
    // returns.
    ProveedorFormScreen* abrirForm(std::optional<ProveedorModel> p = std::nullopt) {
        return abrirPagina([&] { return new ProveedorFormScreen(std::move(p)); });
    }
};

// Each case fills a form, saves it and compares the whole body: the name alone, every field, and
// fields left blank.
TEST_F(ProveedorFormTest, ElCuerpoDeUnProveedorNuevo) {
    const struct {
        const char* caso;
        std::function<void(ProveedorFormScreen*)> llenar;
        const char* cuerpo;
    } casos[] = {
        {"solo el nombre", [](ProveedorFormScreen*) {}, R"({"nombre":"Distribuidora Norte"})"},
        {"todo, recortado",
         [](ProveedorFormScreen* f) {
             f->cuit()->setText(" 30-71234567-8 ");
             f->contacto()->setText("Raúl");
             f->direccion()->setText(" Ruta 9 km 5 ");
             f->telefono()->setText("351 422 1100");
             f->email()->setText("ventas@norte.com.ar");
         },
         R"({"nombre":"Distribuidora Norte","cuit":"30-71234567-8","contacto":"Raúl","direccion":"Ruta 9 km 5","telefono":"351 422 1100","email":"ventas@norte.com.ar"})"},
        {"blancos fuera",
         [](ProveedorFormScreen* f) {
             // A "cuit" of only spaces must leave no key behind, neither an empty text nor a null,
             // while the phone next to it is sent.
             f->cuit()->setText("  ");
             f->telefono()->setText("4444");
         },
         R"({"nombre":"Distribuidora Norte","telefono":"4444"})"},
    };
    for (const auto& caso : casos) {
        // Earlier cases posted to the same path, so their requests are dropped and the body read
        // below is this case's.
        backend.clearRequests();
        ProveedorFormScreen* f = abrirForm();
        EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), "Nuevo proveedor");
        // A new supplier has no switch at all, which is why none of the expected bodies carries
        // "activo".
        EXPECT_EQ(f->activo(), nullptr);
        // The name has spaces around it in all the cases and the expected bodies have it without
        // them, so the trimming is checked even where `llenar` does nothing.
        f->nombre()->setText(" Distribuidora Norte ");
        caso.llenar(f);
        f->guardar();
        const std::optional<Json> cuerpo = enviado("POST", "/proveedores");
        ASSERT_TRUE(cuerpo) << caso.caso;
        // The bodies are compared as text, so an extra key, a missing one or another order of keys
        // fails too.
        EXPECT_EQ(cuerpo->dump(), caso.cuerpo) << caso.caso;
        // A good save closes the form. Waiting for the base page also gives the next case a clean
        // start.
        EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; })) << caso.caso;
    }
}

// Editing shows the record; saving sends what is left and "activo" as the switch stands; the list and the edited
// supplier reload.
TEST_F(ProveedorFormTest, EditarMandaLoQueQuedaYElInterruptor) {
    ProveedorFormScreen* f = abrirForm(ProveedorModel::fromJson(editadoJson()));
    // Listening starts the first read of the list and of the detail and keeps both in use, so that
    // a reload after the save shows up as a second GET of each.
    auto lista = c->container().listen(proveedoresListProvider, [](const auto&) {});
    auto detalle = c->container().listen(proveedorDetailProvider(QStringLiteral("p-3")), [](const auto&) {});
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), "Editar proveedor");
    EXPECT_EQ(f->nombre()->text(), "Distribuidora Norte");
    EXPECT_EQ(f->contacto()->text(), "Raúl");
    EXPECT_EQ(f->direccion()->text(), "");
    ASSERT_NE(f->activo(), nullptr);
    EXPECT_FALSE(f->activo()->isChecked());
    // Both first reads have to be in before saving; otherwise one still on its way could be
    // mistaken for a reload.
    ASSERT_TRUE(
        esperarHasta([&] { return pedidos("GET", "/proveedores") == 1 && pedidos("GET", "/proveedores/p-3") == 1; }));

    // Emptying the email takes its key out of the body below. "direccion", null in the record, is
    // missing there for the same reason: an empty field is not sent.
    f->email()->setText(QString());
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", "/proveedores/p-3");
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"nombre":"Distribuidora Norte","cuit":"30-71234567-8","contacto":"Raúl","telefono":"351 422 1100","activo":false})");
    EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; }));
    // One read from the listeners plus one after the save makes 2 for each path.
    EXPECT_TRUE(
        esperarHasta([&] { return pedidos("GET", "/proveedores") == 2 && pedidos("GET", "/proveedores/p-3") == 2; }));
}

TEST_F(ProveedorFormTest, SinNombreNoSeManda) {
    ProveedorFormScreen* f = abrirForm();
    // Three spaces are not a name, and the valid "cuit" in the next step does not make up for it.
    f->nombre()->setText("   ");
    f->cuit()->setText("30-71234567-8");
    f->guardar();
    // A request sent by mistake gets time to reach the backend here; counting at once could give 0
    // too early.
    procesarEventos(20);
    EXPECT_EQ(snack(), "El nombre es obligatorio");
    EXPECT_EQ(pedidos("POST", "/proveedores"), 0);
    EXPECT_EQ(shell->navegador()->top(), f);
}

// Without an answer a supplier is not kept anywhere: the failure shows and the page keeps what was typed.
TEST_F(ProveedorFormTest, SinRespuestaQuedaAbiertoConElError) {
    // This takes the place of the 201 route from SetUp.
    backend.on("POST", "/proveedores", FakeResponse::drop());
    ProveedorFormScreen* f = abrirForm();
    f->nombre()->setText("Distribuidora Norte");
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    // Only the start of the message is fixed, since what follows depends on the failure.
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Error al guardar: "))) << snack().toStdString();
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_EQ(f->nombre()->text(), "Distribuidora Norte");
    // The saving flag has to come down after a failure as well, not only when the page closes.
    EXPECT_FALSE(f->guardando());
}

}  // namespace
