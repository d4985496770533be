// The owner page over the fake backend: the data and the pets, the WhatsApp link, the pages it opens (the pet's
// record and the customer's account through the registry, the pet form, the owner form) and the reload when
// they close, what a user who may not change customers sees, "Editar" kept over a reload, the failed load.
#include "screens/veterinaria/dueno_screen.h"

#include "pacientes_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/async_pane.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/dueno_form_screen.h"
#include "screens/veterinaria/mascota_form_screen.h"

#include <QPushButton>
#include <QToolButton>

namespace {

using namespace pacientes_test;

// The id at the end must be the one abrirDueno gives to DuenoScreen, or the page's request would
// miss the handler set in SetUp.
const QString kRutaDelDueno = QStringLiteral("/veterinaria/duenos/d-1");

// Opens the owner page over one scripted answer. Tests change `dueno` or queue `respuestas` before
// the request they mean to affect, then open the page or make it load again.
class DuenoTest : public PacientesFixture {
protected:
    void SetUp() override {
        PacientesFixture::SetUp();
        // The handler reads the members when a request arrives, not when it is set. Queued answers
        // go first, one for each request, and once the queue is empty the current `dueno` is
        // served with a 200.
        backend.on("GET", kRutaDelDueno, [this](const FakeRequest&) {
            return respuestas.isEmpty() ? FakeResponse::json(200, dueno) : respuestas.takeFirst();
        });
    }
    // Waits only for the pane to leave `cargando`, so it returns on the error page as well as on
    // the data. A test that needs one of them has to check which it got.
    DuenoScreen* abrirDueno(std::optional<UserModel> u = duena()) {
        abrirCon(std::move(u));
        auto* p = empujar(new DuenoScreen(QStringLiteral("d-1")));
        EXPECT_TRUE(esperarHasta([&] { return p->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        procesarEventos();
        return p;
    }
    static Dato* dato(DuenoScreen* p, const char* nombre) { return hijo<Dato>(p, nombre); }

    Json dueno = duenoJson();
    // Taken from the front, so the order of insertion is the order of the requests. What is queued
    // before abrirDueno answers the first load, what is queued after it answers a reload.
    QList<FakeResponse> respuestas;
};

TEST_F(DuenoTest, LosDatosYLasMascotasDelDueno) {
    dueno["dni_cuit"] = "   ";
    DuenoScreen* p = abrirDueno();
    EXPECT_EQ(p->findChild<BarraDePagina*>()->titulo(), QStringLiteral("Dueño"));
    EXPECT_EQ(p->nombre()->text(), QStringLiteral("Laura Méndez"));
    EXPECT_EQ(dato(p, "telefono")->valor(), QStringLiteral("011 15-1234-5678"));
    EXPECT_EQ(dato(p, "domicilio")->valor(), QStringLiteral("Av. Mitre 1234, Avellaneda"));
    EXPECT_EQ(dato(p, "email")->etiqueta(), QStringLiteral("Email"));
    EXPECT_FALSE(dato(p, "dni")->conValor()) << "a blank value shows nothing";
    EXPECT_TRUE(p->botonWhatsapp()->isVisible());
    EXPECT_EQ(p->botonCuenta()->text(), QStringLiteral("Compras y cuenta corriente"));
    EXPECT_TRUE(p->accionEditar()->isVisible());
    EXPECT_TRUE(p->botonAgregarMascota()->isVisible());

    ASSERT_EQ(p->mascotas().size(), 3);
    EXPECT_EQ(p->mascotas()[0]->titulo(), QStringLiteral("Luna"));
    EXPECT_EQ(p->mascotas()[0]->descripcion(), QStringLiteral("Perro · Mestiza"));
    EXPECT_EQ(p->mascotas()[1]->descripcion(), QStringLiteral("Gato"));
    EXPECT_EQ(p->mascotas()[2]->titulo(), QStringLiteral("Tom (fallecida)"));
    EXPECT_TRUE(p->mascotas()[2]->fallecida());
}

TEST_F(DuenoTest, WhatsappAbreElChatConElTelefonoArgentino) {
    DuenoScreen* p = abrirDueno();
    tocar(p->botonWhatsapp());
    ASSERT_TRUE(esperarHasta([&] { return !navegador->launched.isEmpty(); }));
    // "011 15-1234-5678" loses the trunk 0 and the mobile 15, and gains 54 for the country and 9
    // for a mobile: 54 9 11 12345678.
    EXPECT_EQ(navegador->launched.constFirst().toString(), QStringLiteral("https://wa.me/5491112345678"));
    EXPECT_EQ(pedidosDelDueno(), 1) << "nothing is reloaded";

    // The first window goes before the second opens. The null phone needs no new handler, because
    // the one from SetUp serves `dueno` as it is now.
    cerrarVentana();
    dueno["telefono"] = nullptr;
    DuenoScreen* sin = abrirDueno();
    EXPECT_FALSE(sin->botonWhatsapp()->isVisible());
    EXPECT_TRUE(sin->botonCuenta()->isVisible());
}

// The account is the customer's detail of the same id, reached through the registry; back from it, the owner
// loads again.
TEST_F(DuenoTest, ComprasYCuentaCorrienteAbreElDetalleDelCliente) {
    DuenoScreen* p = abrirDueno();
    tocar(p->botonCuenta());
    auto* cliente = qobject_cast<ClienteDetailScreen*>(shell->navegador()->top());
    ASSERT_NE(cliente, nullptr);
    EXPECT_EQ(cliente->clienteId(), QStringLiteral("d-1"));
    shell->navegador()->remove(cliente);
    // Opening the page made request 1, so a count of 2 is the reload on return.
    EXPECT_TRUE(esperarHasta([&] { return pedidosDelDueno() == 2; }));
}

// The counts add up over the whole test: 1 for opening, then 2, 3 and 4 as each of the three pages
// closes. A reload missed or made twice in one step would also upset the steps after it.
TEST_F(DuenoTest, MascotaFormularioYEdicionAbrenYAlVolverRecargan) {
    DuenoScreen* p = abrirDueno();
    tocar(p->mascotas()[1]);
    QWidget* ficha = shell->navegador()->top();
    EXPECT_EQ(ficha->objectName(), QStringLiteral("MascotaScreen"));
    shell->navegador()->remove(ficha);
    EXPECT_TRUE(esperarHasta([&] { return pedidosDelDueno() == 2; }));
    // The wait above ends when the request is counted, which can be before its answer is shown.
    // The pending events run first so that the next press meets a settled page.
    procesarEventos();

    tocar(p->botonAgregarMascota());
    EXPECT_NE(qobject_cast<MascotaFormScreen*>(shell->navegador()->top()), nullptr);
    shell->navegador()->pop();
    EXPECT_TRUE(esperarHasta([&] { return pedidosDelDueno() == 3; }));
    procesarEventos();

    tocar(p->accionEditar());
    auto* form = qobject_cast<DuenoFormScreen*>(shell->navegador()->top());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->esEdicion());
    EXPECT_EQ(form->nombre()->text(), QStringLiteral("Laura Méndez"));
    shell->navegador()->pop();
    EXPECT_TRUE(esperarHasta([&] { return pedidosDelDueno() == 4; }));
}

TEST_F(DuenoTest, SinModificarClientesSoloWhatsappYLaCuenta) {
    // This cashier is given only the permission to see the clinical history, so the page loads and
    // lists the pets but offers nothing that changes the customer.
    DuenoScreen* p = abrirDueno(cajero({QStringLiteral("ver_historia_clinica")}));
    EXPECT_EQ(p->nombre()->text(), QStringLiteral("Laura Méndez"));
    EXPECT_FALSE(p->accionEditar()->isVisible());
    EXPECT_FALSE(p->botonAgregarMascota()->isVisible());
    EXPECT_TRUE(p->botonWhatsapp()->isVisible());
    EXPECT_TRUE(p->botonCuenta()->isVisible());
    EXPECT_EQ(p->mascotas().size(), 3);
}

// "Editar" rests on the owner loaded before: it stays while a reload runs and after the reload failed.
TEST_F(DuenoTest, EditarSigueMientrasRecargaYTrasUnaRecargaFallida) {
    DuenoScreen* p = abrirDueno();
    ASSERT_TRUE(p->accionEditar()->isVisible());
    // Queued after the first load, so it answers the reload. The 100 ms delay keeps that reload
    // running while the loading state and the button are checked.
    respuestas << FakeResponse::json(500, Json{{"message", "Error"}}).withDelay(100ms);
    c->container().invalidate(duenoProvider(QStringLiteral("d-1")));
    procesarEventos();
    EXPECT_TRUE(c->container().read(duenoProvider(QStringLiteral("d-1"))).isLoading());
    EXPECT_TRUE(p->accionEditar()->isVisible());
    EXPECT_TRUE(esperarHasta([&] { return c->container().read(duenoProvider(QStringLiteral("d-1"))).hasError(); }));
    procesarEventos();
    EXPECT_TRUE(p->accionEditar()->isVisible());
}

TEST_F(DuenoTest, UnDuenoQueNoCargaLoDiceSinEditar) {
    // Queued before opening, so the very first load fails and there is no earlier owner for
    // "Editar" to rest on.
    respuestas << FakeResponse::json(404, Json{{"message", "No encontrado."}});
    DuenoScreen* p = abrirDueno();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::error);
    // The page shows its own text, not the "No encontrado." that came with the 404.
    EXPECT_EQ(p->panel()->textoDeError(), QStringLiteral("No pudimos cargar al dueño."));
    EXPECT_FALSE(p->accionEditar()->isVisible());
}

}  // namespace
