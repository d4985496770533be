// The credit-notes section: the row texts, the empty, failed and loaded list, the pull and the way back to
// sign-in.
#include "screens/notas_credito/notas_credito_list_screen.h"

#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/notas_credito/nota_credito_list_item.h"
#include "screens/ventas/detalle_fixture.h"

namespace detalle_test {
namespace {

// Checks the row widget on its own, built from a hand-filled model, and then the whole screen
// against scripted answers. This helper wraps the notes in the paging envelope that the screen
// reads; its total stays 0 whatever the notes, and the rows are expected all the same. A screen
// test registers its route first, since abrirLista starts the session, opens the screen and waits
// for that answer. To change what the server says later, a test registers the same route again
// before the next request.
Json pagina(Json notas) {
    return Json{{"data", std::move(notas)}, {"current_page", 1}, {"last_page", 1}, {"total", 0}};
}

TEST(NotaCreditoListItemTest, textosDeLaFila) {
    struct Caso {
        std::optional<qint64> venta;
        // In hundredths, and positive: the row adds the minus sign, so 1250 is shown as -$12.50.
        qint64 total;
        std::optional<QDateTime> fecha;
        const char* titulo;
        const char* subtitulo;
        const char* monto;
    };
    // Local time keeps the expected day the same in whatever zone the test runs. Day 5 of month 3
    // also tells day-first from month-first order.
    const QDateTime marzo(QDate(2025, 3, 5), QTime(9, 30), Qt::LocalTime);
    // A missing sale number or date becomes a dash, a zero total keeps its sign, and 12345678
    // becomes 123456.78 with no thousands separator.
    const Caso casos[] = {
        {std::nullopt, 1250, marzo, "NC #7 — venta #-", "05/03/2025 · Cambio de talle", "-$12.50"},
        {12, 0, std::nullopt, "NC #7 — venta #12", "- · Cambio de talle", "-$0.00"},
        {1500, 12345678, marzo, "NC #7 — venta #1500", "05/03/2025 · Cambio de talle", "-$123456.78"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        NotaCreditoModel n;
        n.id = QStringLiteral("nc-7");
        n.numero = 7;
        n.total = caso.total;
        n.motivo = QStringLiteral("Cambio de talle");
        n.createdAt = caso.fecha;
        n.ventaNumero = caso.venta;
        NotaCreditoListItem fila(n);
        EXPECT_EQ(fila.titulo()->text(), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(fila.subtitulo()->text(), QString::fromUtf8(caso.subtitulo));
        EXPECT_EQ(fila.total()->text(), QString::fromUtf8(caso.monto));
    }
}

class NotasCreditoLista : public DetalleTest {
protected:
    NotasCreditoListScreen* abrirLista() {
        iniciar(duena());
        auto* l = abrir(new NotasCreditoListScreen());
        // Either outcome ends the wait, data or error, so the failed-list test can use this helper
        // too.
        EXPECT_TRUE(esperarHasta([&] { return l->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        procesarEventos(10);
        return l;
    }
    static QStringList titulos(const NotasCreditoListScreen* l) {
        QStringList r;
        // findChildren follows the object tree, so the order compared is that of the row widgets
        // among their siblings, not their position on screen.
        for (const auto* f : l->findChildren<NotaCreditoListItem*>()) r << f->titulo()->text();
        return r;
    }
};

TEST_F(NotasCreditoLista, muestraLaPrimeraPaginaEnSuOrden) {
    backend.on(
        "GET", "/notas-credito",
        FakeResponse::json(200, pagina(Json::array({nota(9, "Vino roto", 100000, {}), nota(8, "Cambio", 5000, {})}))));
    auto* l = abrirLista();
    EXPECT_EQ(l->marco()->titulo(), QStringLiteral("Notas de crédito"));
    EXPECT_EQ(l->marco()->seccion(), AppSection::notasCredito);
    EXPECT_EQ(titulos(l), QStringList({"NC #9 — venta #12", "NC #8 — venta #12"}));
    const auto pedidos = backend.requestsTo("GET", "/notas-credito");
    // Opening the screen asks once. The assertion also guards the index below.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].queryValue(QStringLiteral("page")), QStringLiteral("1"));
}

TEST_F(NotasCreditoLista, vaciaOFallidaSinLista) {
    backend.on("GET", "/notas-credito", FakeResponse::json(200, pagina(Json::array())));
    auto* l = abrirLista();
    EXPECT_TRUE(l->vacia());
    EXPECT_EQ(hijo<EstadoVacio>(l, "vacio")->titulo()->text(), QStringLiteral("Todavía no hay notas de crédito"));

    // The failing route has to be in place before the second opening, which starts a new session
    // and a new screen.
    backend.on("GET", "/notas-credito", FakeResponse::json(500, Json{{"message", "Error interno"}}));
    l = abrirLista();
    EXPECT_EQ(l->panel()->pagina(), AsyncPane::Pagina::error);
    // Only the prefix is fixed here; the rest of the error text is left open.
    EXPECT_TRUE(l->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(l->findChildren<NotaCreditoListItem*>().isEmpty());
}

TEST_F(NotasCreditoLista, alTirarEsperaLaPaginaNueva) {
    backend.on("GET", "/notas-credito", FakeResponse::json(200, pagina(Json::array({nota(8, "Cambio", 5000, {})}))));
    auto* l = abrirLista();
    // Registered after the first load, so the second row can come only from a later request.
    backend.on(
        "GET", "/notas-credito",
        FakeResponse::json(200, pagina(Json::array({nota(9, "Vino roto", 100000, {}), nota(8, "Cambio", 5000, {})}))));
    l->area()->refrescar();
    // Checked before the loop runs again: if the pull had not started, the wait below would pass
    // at once and prove nothing.
    EXPECT_TRUE(l->area()->refrescando());
    ASSERT_TRUE(esperarHasta([&] { return !l->area()->refrescando(); }));
    // When the pull ends, the new page is already shown.
    EXPECT_EQ(titulos(l), QStringList({"NC #9 — venta #12", "NC #8 — venta #12"}));
    // One request from the opening and one from the pull.
    EXPECT_EQ(backend.requestsTo("GET", "/notas-credito").size(), 2);
}

TEST_F(NotasCreditoLista, alCerrarLaSesionVuelveAlIngreso) {
    backend.on("GET", "/notas-credito", FakeResponse::json(200, pagina(Json::array())));
    abrirLista();
    cerrarSesion();
    ASSERT_TRUE(esperarHasta([&] { return tope<LoginScreen>() != nullptr; }));
    // Sign-in is the sole page on the stack, so there is no way back to the list.
    EXPECT_EQ(nav()->depth(), 1);
}

}  // namespace
}  // namespace detalle_test
