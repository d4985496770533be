// The credit-note form over the fake backend: what each line still offers after earlier credit notes, the
// order of its two checks, what it sends, and how it ends.
#include "screens/notas_credito/nota_credito_form_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/primary_button.h"
#include "models/venta_model.h"
#include "providers/notas_credito_providers.h"
#include "providers/ventas_providers.h"
#include "screens/ventas/detalle_fixture.h"
#include "screens/ventas/venta_detail_screen.h"
#include "support/id_enviado.h"

#include <QLineEdit>
#include <QToolButton>

namespace detalle_test {
namespace {

// Sale "v-1" with three lines: i-1 sold 3, i-2 sold 2, i-3 sold 1.
Json ventaDeTresLineas() {
    return venta({{"items", Json::array({linea("i-1", "Alimento balanceado 3 kg", 3, 100000),
                                         linea("i-2", "Pipeta antipulgas", 2, 75000),
                                         linea("i-3", "Collar antiparasitario", 1, 120000)})}});
}

class NotaCreditoForm : public DetalleTest {
protected:
    // The form of the sale above with the sale's credit notes answered by `notas`, over the sale's detail.
    NotaCreditoFormScreen* abrirForm(FakeResponse notas = FakeResponse::json(200, Json::array()),
                                     const Json& venta = ventaDeTresLineas()) {
        backend.on("GET", "/ventas/v-1", FakeResponse::json(200, venta));
        backend.on("GET", "/ventas/v-1/notas-credito", notas);
        iniciar(duena());
        detalle = new VentaDetailScreen(QStringLiteral("v-1"));
        nav()->resetTo({new QWidget, detalle, new NotaCreditoFormScreen(VentaModel::fromJson(venta))});
        procesarEventos();
        auto& cont = c->container();
        EXPECT_TRUE(esperarHasta([&] {
            return !cont.read(notasCreditoPorVentaProvider(QStringLiteral("v-1"))).isLoading() &&
                   !cont.read(ventaDetailProvider(QStringLiteral("v-1"))).isLoading();
        }));
        procesarEventos(10);
        backend.clearRequests();
        return tope<NotaCreditoFormScreen>();
    }
    static QString subtitulo(NotaCreditoFormScreen* f, const char* id) {
        return texto(f->fila(QString::fromLatin1(id)), "subtitulo");
    }
    static QToolButton* boton(NotaCreditoFormScreen* f, const char* id, const char* cual) {
        return hijo<QToolButton>(f->fila(QString::fromLatin1(id)), cual);
    }
    static void elegir(NotaCreditoFormScreen* f, const char* id, int veces) {
        for (int i = 0; i < veces; ++i) tocar(boton(f, id, "mas"));
    }
    static void motivo(NotaCreditoFormScreen* f, const QString& t) {
        f->campoMotivo()->lineEdit()->clear();
        QTest::keyClicks(f->campoMotivo()->lineEdit(), t);
    }

    VentaDetailScreen* detalle = nullptr;
};

TEST_F(NotaCreditoForm, loDevueltoAntesSeDescuentaDeLoDisponible) {
    // Two earlier notes of the same line count together.
    auto* f = abrirForm(FakeResponse::json(200, Json::array({nota(1, "Roto", 100000, {{"i-1", 1}}),
                                                             nota(2, "Vencido", 175000, {{"i-1", 1}, {"i-3", 1}})})));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(texto(f->fila("i-1"), "titulo"), QStringLiteral("Alimento balanceado 3 kg"));
    EXPECT_EQ(subtitulo(f, "i-1"), QStringLiteral("Vendidos: 3 · Disponibles: 1"));
    EXPECT_EQ(subtitulo(f, "i-2"), QStringLiteral("Vendidos: 2"));
    EXPECT_EQ(subtitulo(f, "i-3"), QStringLiteral("Vendidos: 1 · Disponibles: 0"));
    // Fully returned: both buttons off.
    EXPECT_FALSE(boton(f, "i-3", "menos")->isEnabled());
    EXPECT_FALSE(boton(f, "i-3", "mas")->isEnabled());

    EXPECT_FALSE(boton(f, "i-1", "menos")->isEnabled());
    elegir(f, "i-1", 1);
    EXPECT_EQ(texto(f->fila("i-1"), "cantidad"), QStringLiteral("1"));
    EXPECT_FALSE(boton(f, "i-1", "mas")->isEnabled());
    EXPECT_TRUE(boton(f, "i-1", "menos")->isEnabled());
    elegir(f, "i-2", 2);
    EXPECT_FALSE(boton(f, "i-2", "mas")->isEnabled());
    tocar(boton(f, "i-2", "menos"));
    EXPECT_EQ(f->cantidadADevolver("i-2"), 1);
}

TEST_F(NotaCreditoForm, siLasNotasNoCarganSeOfreceTodoLoVendido) {
    auto* f = abrirForm(FakeResponse::json(500, Json{{"message", "Error interno"}}));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(subtitulo(f, "i-1"), QStringLiteral("Vendidos: 3"));
    EXPECT_EQ(f->disponibles("i-1"), 3);
    elegir(f, "i-1", 3);
    EXPECT_FALSE(boton(f, "i-1", "mas")->isEnabled());
}

TEST_F(NotaCreditoForm, loElegidoNoQuedaPorEncimaDeLoQueLlegaDevueltoDespues) {
    auto* f = abrirForm();
    elegir(f, "i-1", 3);
    // Another note of the sale arrives meanwhile (made at another counter).
    backend.on("GET", "/ventas/v-1/notas-credito",
               FakeResponse::json(200, Json::array({nota(1, "Roto", 100000, {{"i-1", 1}})})));
    c->container().invalidate(notasCreditoPorVentaProvider(QStringLiteral("v-1")));
    ASSERT_TRUE(esperarHasta([&] { return f->disponibles("i-1") == 2; }));
    EXPECT_EQ(f->cantidadADevolver("i-1"), 2);
    EXPECT_EQ(texto(f->fila("i-1"), "cantidad"), QStringLiteral("2"));
    EXPECT_FALSE(boton(f, "i-1", "mas")->isEnabled());
}

TEST_F(NotaCreditoForm, primeroLaCantidadDespuesElMotivo) {
    auto* f = abrirForm();
    backend.on("POST", "/ventas/v-1/notas-credito", FakeResponse::json(201, nota(5, "x", 0, {})));
    struct Caso {
        int cantidad;
        const char* motivo;
        const char* aviso;
    };
    const Caso casos[] = {
        {0, "Vino roto", "Indicá al menos una cantidad a devolver"},
        {0, "", "Indicá al menos una cantidad a devolver"},
        {1, "", "Contá el motivo de la devolución"},
        {1, "   ", "Contá el motivo de la devolución"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.cantidad) + " '" + caso.motivo + "'");
        shell->snacks()->ocultar();
        while (f->cantidadADevolver("i-2") > caso.cantidad) tocar(boton(f, "i-2", "menos"));
        while (f->cantidadADevolver("i-2") < caso.cantidad) tocar(boton(f, "i-2", "mas"));
        motivo(f, QString::fromUtf8(caso.motivo));
        tocar(f->botonGenerar());
        EXPECT_EQ(snack(), QString::fromUtf8(caso.aviso));
    }
    procesarEventos(10);
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(tope<NotaCreditoFormScreen>(), f);
}

TEST_F(NotaCreditoForm, enviaSoloLoElegidoEnElOrdenDeLaVentaYCierra) {
    auto* f = abrirForm();
    // The section's list of credit notes, read before (its page stays alive while other pages are used).
    backend.on("GET", "/notas-credito",
               FakeResponse::json(200, Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}}));
    auto lista = c->container().listen(notasCreditoListProvider, [](const auto&) {});
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/notas-credito").size() == 1; }));
    backend.on("POST", "/ventas/v-1/notas-credito", [&](const FakeRequest&) {
        EXPECT_TRUE(f->botonGenerar()->isBusy());
        return FakeResponse::json(201, nota(5, "Vino roto", 175000, {{"i-1", 2}, {"i-2", 1}}));
    });
    elegir(f, "i-2", 1);  // chosen first, sent second
    elegir(f, "i-1", 2);
    motivo(f, QStringLiteral("  Vino roto  "));
    tocar(f->botonGenerar());

    ASSERT_TRUE(esperarHasta([&] { return tope<VentaDetailScreen>() == detalle; }));
    const auto pedidos = backend.requestsTo("POST", "/ventas/v-1/notas-credito");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(testing_support::conIdPrimero(pedidos[0].json()));
    EXPECT_EQ(testing_support::sinId(pedidos[0].json()), Json::parse(R"({"motivo": "Vino roto", "items": [
        {"venta_item_id": "i-1", "cantidad": 2}, {"venta_item_id": "i-2", "cantidad": 1}]})")
                                                             .dump());
    EXPECT_EQ(snack(), QStringLiteral("Nota de crédito generada"));
    // The detail beneath reads the sale and its credit notes again, and the list of credit notes too.
    EXPECT_TRUE(esperarHasta([&] {
        return !backend.requestsTo("GET", "/ventas/v-1").isEmpty() &&
               !backend.requestsTo("GET", "/ventas/v-1/notas-credito").isEmpty();
    }));
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/notas-credito").size() == 2; }));
}

// A credit note of a customer's sale moves that customer's account: its sales, totals and account are read again.
TEST_F(NotaCreditoForm, laNotaDeUnaVentaConClienteReleeSuCuenta) {
    Json deCliente = ventaDeTresLineas();
    deCliente["cliente"] = Json{{"id", "c-1"}, {"nombre", "Laura Benítez"}};
    auto* f = abrirForm(FakeResponse::json(200, Json::array()), deCliente);
    EXPECT_EQ(leerCuentaDelCliente(QStringLiteral("c-1")), 3);
    backend.on("POST", "/ventas/v-1/notas-credito",
               FakeResponse::json(201, nota(5, "Vino roto", 100000, {{"i-1", 1}})));
    elegir(f, "i-1", 1);
    motivo(f, QStringLiteral("Vino roto"));
    tocar(f->botonGenerar());
    ASSERT_TRUE(esperarHasta([&] { return tope<VentaDetailScreen>() == detalle; }));
    EXPECT_EQ(leerCuentaDelCliente(QStringLiteral("c-1")), 3);
}

// A refusal or a lost answer keeps the form as chosen. A lost answer may have made the note: the sale and its
// credit notes are read again and the person is told to check the sale; generating again from the form sends the
// same note, with the same id.
TEST_F(NotaCreditoForm, unErrorAvisaYElFormularioQuedaConLoElegido) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        QString aviso;
        bool releeLaVenta;
    };
    const Caso casos[] = {
        {"422", FakeResponse::json(422, Json{{"message", "La cantidad supera lo vendido"}}),
         QStringLiteral("No se pudo generar: La cantidad supera lo vendido"), false},
        {"sin respuesta", FakeResponse::drop(),
         QStringLiteral(
             "No sabemos si la nota de crédito quedó registrada: revisá la venta antes de intentar de nuevo."),
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        auto* f = abrirForm();
        backend.on("POST", "/ventas/v-1/notas-credito", caso.respuesta);
        elegir(f, "i-1", 2);
        motivo(f, QStringLiteral("Vino roto"));
        tocar(f->botonGenerar());
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.aviso);
        EXPECT_EQ(tope<NotaCreditoFormScreen>(), f);
        EXPECT_EQ(f->cantidadADevolver("i-1"), 2);
        EXPECT_EQ(f->campoMotivo()->text(), QStringLiteral("Vino roto"));
        EXPECT_FALSE(f->botonGenerar()->isBusy());
        // A reread is awaited; its absence is looked for after a few turns of the loop.
        if (caso.releeLaVenta)
            esperarHasta([&] {
                return !backend.requestsTo("GET", "/ventas/v-1/notas-credito").isEmpty() &&
                       !backend.requestsTo("GET", "/ventas/v-1").isEmpty();
            });
        procesarEventos(10);
        EXPECT_EQ(!backend.requestsTo("GET", "/ventas/v-1/notas-credito").isEmpty(), caso.releeLaVenta);
        EXPECT_EQ(!backend.requestsTo("GET", "/ventas/v-1").isEmpty(), caso.releeLaVenta);

        tocar(f->botonGenerar());
        ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("POST", "/ventas/v-1/notas-credito").size() == 2; }));
        const auto pedidos = backend.requestsTo("POST", "/ventas/v-1/notas-credito");
        EXPECT_FALSE(testing_support::idEnviado(pedidos[0].json()).isEmpty());
        EXPECT_EQ(testing_support::idEnviado(pedidos[1].json()), testing_support::idEnviado(pedidos[0].json()));
        ASSERT_TRUE(esperarHasta([&] { return !f->botonGenerar()->isBusy(); }));
        procesarEventos(10);
    }
}

}  // namespace
}  // namespace detalle_test
