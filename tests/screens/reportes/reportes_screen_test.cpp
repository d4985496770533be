// The monthly sales reports: the texts of a row, the first opening, moving between months across the
// year, choosing a grouping, and the empty and failed states.
#include "core/widgets/selector_de_mes.h"
#include "screens/reportes/reportes_screen.h"

#include "core/platform/fakes/fake_clock.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "providers/reportes_providers.h"
#include "screens/caja/caja_fixture.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using namespace caja_test;
using testing_support::FakeRequest;

// Amounts are whole cents: a total of 99 reads $0.99. Without a ganancia the subtitle stops at the
// number of sales.
ReporteFilaModel fila(qint64 cantidad, qint64 total, std::optional<qint64> ganancia) {
    ReporteFilaModel f;
    f.etiqueta = QStringLiteral("Alimentos");
    f.cantidad = cantidad;
    f.totalVendido = total;
    f.ganancia = ganancia;
    return f;
}

TEST(ReporteTileTextos, SubtituloYTotal) {
    // Only 1 takes the singular, so 0 reads "0 ventas". A loss keeps its sign after the currency
    // sign: -1250 cents gives $-12.50.
    const struct {
        qint64 cantidad;
        std::optional<qint64> ganancia;
        const char* subtitulo;
    } casos[] = {
        {1, std::nullopt, "1 venta"},
        {0, std::nullopt, "0 ventas"},
        {2, 150000, "2 ventas · Ganancia: $1500.00"},
        {3, -1250, "3 ventas · Ganancia: $-12.50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.subtitulo);
        ReporteTile tile(fila(c.cantidad, 99, c.ganancia));
        // The expected texts hold a middle dot, which is not ASCII, so they must be decoded as
        // UTF-8.
        EXPECT_EQ(tile.subtitulo()->text(), QString::fromUtf8(c.subtitulo));
        EXPECT_EQ(tile.total()->text(), QStringLiteral("$0.99"));
        EXPECT_EQ(tile.total()->font().weight(), QFont::Bold);
    }
}

class ReportesTest : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        // Each answer is one row named after what was asked.
        backend.onPrefix("GET", "/reportes/", [this](const FakeRequest& r) {
            // The flags are read at each request, so a test can change them between two loads.
            // fallar is checked first and wins over vacio.
            if (fallar) return FakeResponse::json(500, Json{{"message", "Falla"}});
            if (vacio) return FakeResponse::json(200, Json::array());
            QString desde, hasta;
            // The order of the two parameters does not matter, but any key other than desde would
            // land in hasta.
            for (const auto& [k, v] : r.query) (k == QStringLiteral("desde") ? desde : hasta) = v;
            // The last path segment and both dates become the row title, as in "ventas-por-rubro
            // 2025-01-01 2025-01-31". Reading one title thus checks the grouping and the whole
            // range that was asked.
            const QString etiqueta =
                r.path.section(QLatin1Char('/'), -1) + QLatin1Char(' ') + desde + QLatin1Char(' ') + hasta;
            // The row carries no profit, so its subtitle is just "2 ventas".
            auto respuesta = FakeResponse::json(
                200, Json::array({Json{{"etiqueta", etiqueta.toStdString()}, {"cantidad", 2}, {"total_vendido", 99}}}));
            if (lento) respuesta.withDelay(std::chrono::milliseconds(300));
            return respuesta;
        });
    }

    // Returns once the first load has ended, so a flag meant for that load must be set before the
    // call.
    ReportesScreen* abrir() {
        // The clock is a member of the fixture, so its shared_ptr gets a deleter that does
        // nothing. The default one would delete an object that was not created with new.
        abrirVentana(Sesion::data(duena()),
                     {relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {}))});
        auto* p = empujar(new ReportesScreen());
        esperarCarga(p);
        return p;
    }
    // A changed choice rebuilds the report on the next turn of the event loop.
    void esperarCarga(ReportesScreen* p) {
        // Without this turn the panel could still show the previous result, and the wait below
        // would end at once on old rows.
        procesarEventos();
        // Any page other than the spinner ends the wait, so this also serves for a failed load.
        EXPECT_TRUE(esperarHasta([p] { return p->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        procesarEventos();
    }
    // With no rows the result is an empty string, so a comparison fails instead of reading past
    // the end.
    QString primeraFila(ReportesScreen* p) {
        return p->filas().isEmpty() ? QString() : p->filas()[0]->titulo()->text();
    }
    // Returns a list so that no marked button, or two at once, shows up as a mismatch.
    QStringList marcados(ReportesScreen* p) {
        QStringList r;
        for (auto* b : p->tipos())
            if (b->isChecked()) r << b->text();
        return r;
    }

    bool lento = false;  // the answer comes late enough to see the spinner
    bool fallar = false;
    bool vacio = false;
    // January makes one step back cross the year, and the middle of the month keeps any time zone
    // offset from changing the month.
    FakeClock reloj{QDateTime(QDate(2025, 1, 15), QTime(15, 0), Qt::UTC)};
};

TEST_F(ReportesTest, PrimeraAperturaMuestraPorRubroYElMesActual) {
    auto* p = abrir();
    QStringList etiquetas;
    for (auto* b : p->tipos()) etiquetas << b->text();
    // The order matters beyond the looks: the other tests click these buttons by index, 1 for "Por
    // marca" and 3 for "Por vendedor".
    EXPECT_EQ(etiquetas, (QStringList{"Por rubro", "Por marca", "Por zona", "Por vendedor"}));
    EXPECT_EQ(marcados(p), QStringList{"Por rubro"});
    EXPECT_EQ(p->selectorDeMes()->texto(), QStringLiteral("enero 2025"));
    EXPECT_EQ(primeraFila(p), QStringLiteral("ventas-por-rubro 2025-01-01 2025-01-31"));
    EXPECT_EQ(p->filas()[0]->subtitulo()->text(), QStringLiteral("2 ventas"));
}

TEST_F(ReportesTest, LosChevronesCruzanElAnioYLaEleccionQuedaParaLaProximaApertura) {
    auto* p = abrir();
    // Set after abrir, so only the loads that follow are slow.
    lento = true;
    // Requests made while opening are already counted, so the wait below is for one more than
    // these.
    const qsizetype antes = backend.requests().size();
    QTest::mouseClick(p->selectorDeMes()->botonAnterior(), Qt::LeftButton);
    EXPECT_EQ(p->selectorDeMes()->texto(), QStringLiteral("diciembre 2024"));
    // The rows of enero must not stand under diciembre: the spinner while it is asked.
    ASSERT_TRUE(backend.waitForRequests(int(antes) + 1));
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::cargando);
    esperarCarga(p);
    lento = false;
    EXPECT_EQ(primeraFila(p), QStringLiteral("ventas-por-rubro 2024-12-01 2024-12-31"));

    // Two clicks with no wait between them: from diciembre 2024 past enero to febrero 2025, whose
    // range must end on day 28.
    QTest::mouseClick(p->selectorDeMes()->botonSiguiente(), Qt::LeftButton);
    QTest::mouseClick(p->selectorDeMes()->botonSiguiente(), Qt::LeftButton);
    esperarCarga(p);
    EXPECT_EQ(p->selectorDeMes()->texto(), QStringLiteral("febrero 2025"));
    EXPECT_EQ(primeraFila(p), QStringLiteral("ventas-por-rubro 2025-02-01 2025-02-28"));

    // Changing the grouping must keep the month, so the dates asked stay those of febrero.
    QTest::mouseClick(p->tipos()[3], Qt::LeftButton);
    esperarCarga(p);
    EXPECT_EQ(marcados(p), QStringList{"Por vendedor"});
    EXPECT_EQ(primeraFila(p), QStringLiteral("ventas-por-vendedor 2025-02-01 2025-02-28"));
    // A click on the held grouping keeps it marked.
    QTest::mouseClick(p->tipos()[3], Qt::LeftButton);
    EXPECT_EQ(marcados(p), QStringList{"Por vendedor"});

    // Reopened in the same run: the last choice, without asking again.
    auto informes = [this] {
        qsizetype n = 0;
        // The bool adds 0 or 1. Only report paths count, so other requests cannot upset the
        // comparison.
        for (const auto& r : backend.requests()) n += r.path.startsWith(QStringLiteral("/reportes/"));
        return n;
    };
    const qsizetype pedidos = informes();
    // The old page is gone after this, so p must be given the new one before it is used again. The
    // new page gets no arguments: the choice and the rows have to come from state kept outside it.
    shell->navegador()->remove(p);
    procesarEventos();
    p = empujar(new ReportesScreen());
    // One round of events is enough here, as nothing has to be loaded.
    procesarEventos();
    EXPECT_EQ(p->selectorDeMes()->texto(), QStringLiteral("febrero 2025"));
    EXPECT_EQ(marcados(p), QStringList{"Por vendedor"});
    EXPECT_EQ(primeraFila(p), QStringLiteral("ventas-por-vendedor 2025-02-01 2025-02-28"));
    EXPECT_EQ(informes(), pedidos);
}

TEST_F(ReportesTest, MesSinVentasYPedidoFallido) {
    vacio = true;
    auto* p = abrir();
    EXPECT_TRUE(p->lista()->vacio()->isVisible());
    EXPECT_EQ(p->lista()->vacio()->titulo()->text(), QStringLiteral("No hay ventas en este período"));

    vacio = false;
    fallar = true;
    // A different grouping is what causes a new request, which now meets the 500.
    QTest::mouseClick(p->tipos()[1], Qt::LeftButton);
    esperarCarga(p);
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_TRUE(p->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));

    // Another month retries.
    fallar = false;
    // The failure does not undo the choice: "Por marca" is still held while enero moves on to
    // febrero.
    QTest::mouseClick(p->selectorDeMes()->botonSiguiente(), Qt::LeftButton);
    esperarCarga(p);
    EXPECT_EQ(primeraFila(p), QStringLiteral("ventas-por-marca 2025-02-01 2025-02-28"));
}

}  // namespace
