// The low-stock report: the summary chips, each row's colour, subtitle and trailing, the row that opens
// its article, the empty and failed reports, and the export through the save dialog.
#include "screens/notificaciones/stock_faltante_screen.h"

#include "core/platform/platform_exception.h"
#include "core/theme/app_colors.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disco.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/notificaciones/avisos_fixture.h"

#include <QToolButton>

namespace avisos_test {
namespace {

// Opens the report over the scripted source and checks its chips, rows and export, including what
// happens to the export when there is nothing to save. Tests fill fuente->informe before opening
// the page, and the provider hands out a copy at each read, so later changes need a pull to be
// seen. The save dialog is scripted too: it records what it was asked to write and answers with a
// queued path, a cancellation or a failure.
class Informe : public AvisosTest {
protected:
    StockFaltanteScreen* abrirInforme() { return abrir(new StockFaltanteScreen()); }
    // A missing label reads as an empty string, which is how the row with nothing to restock
    // passes its check for "Reponer".
    static QString texto(const QWidget* en, const char* nombre) {
        const auto* l = en->findChild<QLabel*>(QString::fromLatin1(nombre));
        return l ? l->text() : QString();
    }
    // A missing label gives an invalid colour, which equals none of the expected ones, so the
    // check fails.
    static QColor colorDeTexto(const QWidget* en, const char* nombre) {
        const auto* l = en->findChild<QLabel*>(QString::fromLatin1(nombre));
        return l ? l->palette().color(QPalette::WindowText) : QColor();
    }
    // One article with no stock, one exactly at its minimum and one below it. The amounts to
    // restock are minimum less stock: 5 - 0 = 5, 4 - 4 = 0 and 6 - 2 = 4. The count of articles
    // without stock is a separate field and has to agree with the rows by hand.
    void tresArticulos() {
        fuente->informe.data = {faltante("a-1", 0, 5, 5, QStringLiteral("Acme")), faltante("a-2", 4, 4, 0),
                                faltante("a-3", 2, 6, 4)};
        fuente->informe.sinStock = 1;
    }
};

TEST_F(Informe, losChipsCuentanSinStockYEnElMinimo) {
    tresArticulos();
    auto* pagina = abrirInforme();
    const auto chips = pagina->chips();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->text(), QStringLiteral("Sin stock: 1"));
    EXPECT_EQ(chips[0]->color(), AppColors::color(AppColors::error));
    EXPECT_EQ(chips[0]->palette().color(QPalette::WindowText), AppColors::color(AppColors::error));
    // Counts a-2 and a-3, the articles that still have stock, although a-3 is already below its
    // minimum.
    EXPECT_EQ(chips[1]->text(), QStringLiteral("En el mínimo: 2"));
    EXPECT_EQ(chips[1]->color(), AppColors::color(AppColors::warning));
    EXPECT_TRUE(pagina->botonExportar()->isVisible());
    EXPECT_EQ(pagina->botonExportar()->toolTip(), QStringLiteral("Guardar como planilla"));
}

TEST_F(Informe, cadaFilaMuestraSuColorLoQueQuedaYCuantoReponer) {
    struct Caso {
        const char* subtitulo;
        QRgb color;
        const char* reponer;  // empty: no "Reponer"
        const char* final;    // the number to restock, or "En el mínimo"
        const char* nombreFinal;
    };
    tresArticulos();
    // Only the article without stock is red; being below the minimum with some left is still a
    // warning. The brand opens the subtitle when there is one, and is left out along with its
    // separator when there is not.
    const Caso casos[] = {
        {"Acme · Mínimo 5 · Sin stock", AppColors::error, "Reponer", "5", "faltan"},
        {"Mínimo 4 · Quedan 4", AppColors::warning, "", "En el mínimo", "enElMinimo"},
        {"Mínimo 6 · Quedan 2", AppColors::warning, "Reponer", "4", "faltan"},
    };
    auto* pagina = abrirInforme();
    const auto filas = pagina->filas();
    ASSERT_EQ(filas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Caso& caso = casos[i];
        SCOPED_TRACE(caso.subtitulo);
        auto* fila = filas[i];
        // Compared by index with the source, so the rows must also keep the order of the report.
        EXPECT_EQ(texto(fila, "titulo"), fuente->informe.data[i].descripcion);
        EXPECT_EQ(fila->findChild<Disco*>(QStringLiteral("stock"))->texto(),
                  QString::number(fuente->informe.data[i].stockActual));
        EXPECT_EQ(texto(fila, "subtitulo"), QString::fromUtf8(caso.subtitulo));
        EXPECT_EQ(fila->color(), AppColors::color(caso.color));
        EXPECT_EQ(texto(fila, "reponer"), QString::fromUtf8(caso.reponer));
        // The label's object name changes with the case: "faltan" holds a number and "enElMinimo"
        // a text.
        EXPECT_EQ(texto(fila, caso.nombreFinal), QString::fromUtf8(caso.final));
        EXPECT_EQ(colorDeTexto(fila, caso.nombreFinal), AppColors::color(caso.color));
    }

    // The middle row, so a page that opened the first or the last article would be noticed.
    tocar(filas[1]);
    auto* detalle = tope<ArticuloDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    EXPECT_EQ(detalle->articuloId(), QStringLiteral("a-2"));
}

TEST_F(Informe, unInformeVacioNoOfreceGuardar) {
    // The source is left as created, with no articles.
    auto* pagina = abrirInforme();
    // An empty report is a successful load: the data page is shown, with its own empty state, and
    // not the error.
    ASSERT_EQ(pagina->panel()->pagina(), AsyncPane::Pagina::datos);
    auto* vacio = pagina->findChild<QWidget*>(QStringLiteral("vacio"));
    ASSERT_NE(vacio, nullptr);
    EXPECT_EQ(texto(vacio, "titulo"), QStringLiteral("No falta nada"));
    EXPECT_EQ(texto(vacio, "texto"),
              QStringLiteral("Para que un producto avise, cargale el stock mínimo en su ficha."));
    EXPECT_FALSE(pagina->botonExportar()->isVisible());
}

TEST_F(Informe, siNoCargaLoDiceYNoOfreceGuardarNiAunTrasHaberCargado) {
    tresArticulos();
    auto* pagina = abrirInforme();
    // Establishes that saving was offered, so that its absence below comes from the failed pull.
    ASSERT_TRUE(pagina->botonExportar()->isVisible());

    // A pull that fails: the error in place of the rows, the earlier report can no longer be saved.
    fuente->falloDelInforme = QStringLiteral("sin conexión");
    pagina->area()->refrescar();
    ASSERT_TRUE(esperarHasta([&] { return !pagina->area()->refrescando(); }));
    EXPECT_EQ(pagina->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(pagina->panel()->textoDeError(), QStringLiteral("No pudimos cargar el informe."));
    EXPECT_FALSE(pagina->botonExportar()->isVisible());

    // Pulling again brings it back.
    fuente->falloDelInforme.reset();
    pagina->area()->refrescar();
    ASSERT_TRUE(esperarHasta([&] { return !pagina->area()->refrescando(); }));
    EXPECT_EQ(pagina->panel()->pagina(), AsyncPane::Pagina::datos);
    EXPECT_TRUE(pagina->botonExportar()->isVisible());
    // The opening, the failed pull and the good one. The source counts a read before it throws, so
    // the failure is included.
    EXPECT_EQ(fuente->lecturasDelInforme, 3);
}

// Checked on an empty report, where the export button is hidden but keeps its accessible name.
TEST_F(Informe, losBotonesDeLaBarraTienenNombreParaElLectorDePantalla) {
    auto* pagina = abrirInforme();
    EXPECT_EQ(pagina->botonExportar()->accessibleName(), QStringLiteral("Guardar como planilla"));
    const auto* volver = pagina->findChild<QToolButton*>(QStringLiteral("volver"));
    ASSERT_NE(volver, nullptr);
    EXPECT_EQ(volver->accessibleName(), QStringLiteral("Volver"));
}

TEST_F(Informe, guardarEscribeElCsvYAvisaDondeCancelarNoDiceNadaYUnFalloSeExplica) {
    tresArticulos();
    auto* pagina = abrirInforme();

    // Queued before the tap and good for one save, which is why the second tap finds no path.
    dialogos->answerSave(QStringLiteral("/home/ana/stock_faltante.csv"));
    tocar(pagina->botonExportar());
    ASSERT_EQ(dialogos->saveRequests.size(), 1);
    // A reference into the dialog's list, read before the next tap adds another request.
    const auto& pedido = dialogos->saveRequests[0];
    EXPECT_EQ(pedido.title, QStringLiteral("Guardar informe de stock faltante"));
    EXPECT_EQ(pedido.suggestedName, QStringLiteral("stock_faltante.csv"));
    EXPECT_EQ(pedido.bytes, fuente->informe.aCsv().toUtf8());
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of accented
    // text.
    EXPECT_TRUE(pedido.bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(snack(), QStringLiteral("Guardado en /home/ana/stock_faltante.csv"));
    EXPECT_TRUE(pagina->botonExportar()->isEnabled());

    // Clears the earlier notice, so that the empty text below shows that cancelling said nothing.
    shell->snacks()->ocultar();
    tocar(pagina->botonExportar());  // no path queued: cancelled
    // Cancelling still counts as a request: the dialog was opened and got the bytes.
    EXPECT_EQ(dialogos->saveRequests.size(), 2);
    EXPECT_EQ(snack(), QString());

    dialogos->saveFailure = PlatformException(QStringLiteral("write_failed"), QStringLiteral("Permiso denegado"));
    tocar(pagina->botonExportar());
    // The notice joins the exception's code and its message after the prefix.
    EXPECT_EQ(snack(), QStringLiteral("No se pudo guardar: write_failed: Permiso denegado"));
}

}  // namespace
}  // namespace avisos_test
