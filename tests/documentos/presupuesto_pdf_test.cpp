/*
 * Renders quotes to PDF, reads the bytes back and checks what a reader would find: which texts are
 * there and in what order, where each word sits, and how long quotes break over pages. Most cases
 * start from completo(), change a field or two and go through PresupuestoPdfTest::leer, which
 * waits for the asynchronous render and hands the result to poppler; one test compares with QtPdf
 * as well. The layout tests share palabrasFueraDeLugar, which returns an empty string when nothing
 * is out of place. The last tests leave the PDF aside and cover how the business's logo is
 * fetched, first with a fake download and then against a local HTTP server with a fake timer.
 */
#include "documentos/presupuesto_pdf.h"

#include "core/platform/fakes/fake_timers.h"
#include "core/widgets/imagen_de_red.h"
#include "documentos/fuentes_documento.h"
#include "engine/assets.h"

#include "pdf_leido.h"
#include "pdf_qt_leido.h"
#include "support/async_test.h"
#include "support/imagen_de_prueba.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

namespace presupuesto_pdf_test {

using documentos_test::leerPdf;
using documentos_test::Palabra;
using documentos_test::PdfLeido;
using testing_support::esperar;
using testing_support::esperarHasta;

// Prices are in hundredths: 2 units at 10000 give a subtotal of 20000, which the page shows as "$
// 200".
PresupuestoItemModel item(const QString& descripcion, qint64 cantidad, qint64 precio) {
    PresupuestoItemModel i;
    i.articuloId = QStringLiteral("a-1");
    i.articuloDescripcion = descripcion;
    i.cantidad = cantidad;
    i.precioUnitario = precio;
    i.subtotal = cantidad * precio;
    return i;
}

// A quote with every field: a business, a customer, two lines, a discount, observations and a validity.
PresupuestoModel completo() {
    PresupuestoModel p;
    p.id = QStringLiteral("p-1");
    p.numero = 42;
    p.createdAt = QDateTime(QDate(2025, 3, 5), QTime(10, 30));
    p.validoHasta = QDate(2025, 3, 20);
    p.clienteNombre = QStringLiteral("María José Ñandú");
    p.clienteDniCuit = QStringLiteral("27-30111222-4");
    p.clienteDireccion = QStringLiteral("Av. Belgrano 1234, Córdoba");
    p.clienteTelefono = QStringLiteral("351 555-1234");
    p.items = QList<PresupuestoItemModel>{item(QStringLiteral("Alimento balanceado 15 kg"), 2, 10000),
                                          item(QStringLiteral("Pipeta antipulgas"), 1, 2500)};
    // These agree with the two lines above: 2 × 10000 + 1 × 2500 = 22500, less 500 is 22000,
    // printed as "$ 220". The document prints these fields and does not add up the lines, so tests
    // that replace `items` still look for a total of $ 220.
    p.subtotal = 22500;
    p.descuento = 500;
    p.total = 22000;
    p.observaciones = QStringLiteral("Entrega a domicilio sin cargo.");
    ComercioPresupuesto c;
    c.nombreComercio = QStringLiteral("Forrajería Sur");
    c.cuit = QStringLiteral("30-71234567-8");
    c.direccion = QStringLiteral("San Martín 55, Río Cuarto");
    c.telefonoContacto = QStringLiteral("358 444-0000");
    c.emailContacto = QStringLiteral("ventas@forrajeria.com.ar");
    p.comercio = c;
    return p;
}

// A plain PNG of one colour. The default 220 × 112 pixels has the proportions of the 110 × 56
// point box where the page is expected to draw it, so the box is filled and its centre can be
// sampled.
QByteArray logoPng(QColor color = QColor(200, 30, 30), QSize tamano = QSize(220, 112)) {
    return testing_support::pngLiso(tamano, color);
}

// Position of a UTF-8 literal in the text, or -1 when it is absent: callers test >= 0 for "is
// there" and < 0 for "is not there". The search is case-sensitive, so "Subtotal" does not match
// the "SUBTOTAL" of the table's heading.
qsizetype en(const QString& texto, const char* buscado) { return texto.indexOf(QString::fromUtf8(buscado)); }
// The reader joins "- $ 5" into "-$5": the gaps of a narrow space are below its threshold.
QString sinEspacios(QString texto) { return texto.remove(QLatin1Char(' ')); }

// The left edge of the first word `texto` on page `pagina`; -1 when absent.
qreal izquierdaDe(const PdfLeido& pdf, const QString& texto, int pagina = 0) {
    for (const Palabra& p : pdf.palabras[pagina])
        if (p.texto == texto) return p.caja.left();
    return -1;
}

// Words outside the margins, or over another word.
std::string palabrasFueraDeLugar(const PdfLeido& pdf, qreal margen) {
    // One entry per problem, so an empty result means the layout is right and a failure names the
    // words and the page.
    QStringList r;
    for (int p = 0; p < pdf.paginas; ++p) {
        // The margins are given one point of slack: with a margin of 36, a word may start at 35
        // but not before.
        const QRectF util =
            QRectF(QPointF(0, 0), pdf.tamanos[p]).adjusted(margen - 1, margen - 1, 1 - margen, 1 - margen);
        const QList<Palabra>& ps = pdf.palabras[p];
        // Only the core of each box is compared, half a point less at each side and a quarter of
        // the height less at top and bottom. A box 12 points high counts with its middle 6, so
        // neighbouring lines whose boxes just touch are not taken as overlapping.
        const auto medio = [](const QRectF& c) { return c.adjusted(0.5, c.height() / 4, -0.5, -c.height() / 4); };
        for (qsizetype i = 0; i < ps.size(); ++i) {
            if (!util.contains(ps[i].caja)) r << QStringLiteral("%1 fuera de la página %2").arg(ps[i].texto).arg(p + 1);
            // Starting at i + 1 compares each pair once and never a word with itself.
            for (qsizetype j = i + 1; j < ps.size(); ++j)
                if (medio(ps[i].caja).intersects(medio(ps[j].caja)))
                    r << QStringLiteral("%1 sobre %2 en la página %3").arg(ps[i].texto, ps[j].texto).arg(p + 1);
        }
    }
    return r.join(QStringLiteral("; ")).toStdString();
}

// How many times `cifra` is read back with its "$" just before it on the same line (an amount that wrapped reads
// its "$" on the line above), and how many times it is there at all.
std::pair<int, int> montosEnUnaLinea(const PdfLeido& pdf, const QString& cifra) {
    int enteros = 0;
    int todos = 0;
    const auto esSigno = [](const QString& t) { return t == QStringLiteral("$") || t == QStringLiteral("-$"); };
    for (const QList<Palabra>& pagina : pdf.palabras)
        for (const Palabra& w : pagina) {
            // The reader may join sign and figure, as in "$220". endsWith has to come first: it
            // guarantees the word is at least as long as `cifra` before chopped cuts that many
            // characters off.
            if (w.texto.endsWith(cifra) && esSigno(w.texto.chopped(cifra.size()))) {  // read as one word
                ++todos;
                ++enteros;
                continue;
            }
            if (w.texto != cifra) continue;
            ++todos;
            for (const Palabra& signo : pagina)
                if (esSigno(signo.texto) &&
                    std::abs(signo.caja.center().y() - w.caja.center().y()) < w.caja.height() / 2 &&
                    signo.caja.right() <= w.caja.left() + 0.5 && w.caja.left() - signo.caja.right() < 10) {
                    ++enteros;
                    break;
                }
        }
    return {enteros, todos};
}

class PresupuestoPdfTest : public ::testing::Test {
protected:
    // The document's font comes from the assets folder; without it presupuestoPdf throws, as
    // SinFuenteNoHayDocumento checks.
    static void SetUpTestSuite() { engine::setAssetsFolder(QStringLiteral(MORVANTEL_TEST_ASSETS_DIR)); }
    // Renders `p` and reads it back. Without a second argument the quote has no logo, which puts
    // the business's name at the left margin.
    static PdfLeido leer(const PresupuestoModel& p, std::optional<QByteArray> logo = std::nullopt) {
        return leerPdf(esperar(presupuestoPdf(p, std::move(logo))));
    }
};

TEST_F(PresupuestoPdfTest, UnPresupuestoCompletoEnUnaPagina) {
    const PdfLeido pdf = leer(completo());
    ASSERT_EQ(pdf.paginas, 1);
    // A4 in points, with one point of tolerance.
    EXPECT_NEAR(pdf.tamanos[0].width(), 595.3, 1);
    EXPECT_NEAR(pdf.tamanos[0].height(), 841.9, 1);
    const QString t = pdf.todo();
    // The header's two blocks side by side, accents and all.
    for (const char* s :
         {"Forrajería Sur", "PRESUPUESTO", "CUIT 30-71234567-8", "N° 000042", "San Martín 55, Río Cuarto",
          "Fecha: 05/03/2025", "358 444-0000 · ventas@forrajeria.com.ar", "Válido hasta: 20/03/2025"})
        EXPECT_GE(en(t, s), 0) << s;
    // Then the body in reading order.
    qsizetype anterior = en(t, "Válido hasta: 20/03/2025");
    // Each text has to be found after the one before it. en() gives the first occurrence on the
    // page, so a text that also appeared further up would fail here.
    for (const char* s :
         {"Cliente", "María José Ñandú", "DNI/CUIT 27-30111222-4", "Av. Belgrano 1234, Córdoba", "Tel. 351 555-1234",
          "CANT. DESCRIPCIÓN PRECIO UNIT. SUBTOTAL", "2 Alimento balanceado 15 kg $ 100 $ 200",
          "1 Pipeta antipulgas $ 25 $ 25", "Subtotal $ 225", "Descuento", "TOTAL $ 220", "Observaciones",
          "Entrega a domicilio sin cargo.", "Precios válidos hasta el 20/03/2025. Pasada esa fecha pueden cambiar.",
          "Documento no válido como factura."}) {
        const qsizetype aqui = en(t, s);
        EXPECT_GT(aqui, anterior) << s;
        // A missing text leaves the mark where it was; moving it to -1 would let the next text
        // pass wherever it stood.
        if (aqui >= 0) anterior = aqui;
    }
    // Compared without spaces because the reader drops the narrow ones in "- $ 5". The newline
    // ends the amount, so "-$50" would not pass.
    EXPECT_GE(en(sinEspacios(t), "Descuento-$5\n"), 0);
    EXPECT_LT(en(t, "Página"), 0);
    EXPECT_EQ(palabrasFueraDeLugar(pdf, 36), "");
}

// Up to $ 999.999.999,99 every amount stays on one line: the total steps down from its 18 points until it fits
// its box, the prices and subtotals of the lines from their 11; a small total keeps its size.
TEST_F(PresupuestoPdfTest, UnMontoGrandeQuedaEnUnaLinea) {
    PresupuestoModel p = completo();
    p.items = QList<PresupuestoItemModel>{item(QStringLiteral("Tractor"), 1, 99999999999)};
    // 99999999999 hundredths is 999.999.999,99. Subtotal, discount and total are all set to it,
    // without regard to the arithmetic, so that every amount on the page is the widest one.
    p.subtotal = 99999999999;
    p.descuento = 99999999999;
    p.total = 99999999999;
    const PdfLeido pdf = leer(p);
    ASSERT_EQ(pdf.paginas, 1);
    // The price and amount of the line, the subtotal, the discount and the total.
    EXPECT_EQ(montosEnUnaLinea(pdf, QStringLiteral("999.999.999,99")), std::make_pair(5, 5));
    EXPECT_EQ(palabrasFueraDeLugar(pdf, 36), "");

    const auto altoDe = [](const PdfLeido& leido, const QString& texto) {
        qreal alto = 0;
        for (const Palabra& w : leido.palabras[0])
            if (w.texto == texto) alto = std::max(alto, w.caja.height());  // the total is the tallest
        return alto;
    };
    // In the complete quote "220" appears only as the total, so this is the height of a word at
    // the full 18 points. Multiplied by 11 / 18 it gives the height the same word would have at
    // the lines' 11 points.
    const qreal chico = altoDe(leer(completo()), QStringLiteral("220"));
    const qreal grande = altoDe(pdf, QStringLiteral("999.999.999,99"));
    EXPECT_GT(grande, 0);
    EXPECT_LT(grande, chico);            // stepped down
    EXPECT_GT(grande, chico * 11 / 18);  // and still above the lines' size
}

TEST_F(PresupuestoPdfTest, LoQueFaltaNoSeMuestra) {
    // `cambio` edits a fresh complete quote; afterwards each text of `esta` must be on the page
    // and none of `noEsta`.
    struct Caso {
        const char* nombre;
        std::function<void(PresupuestoModel&)> cambio;
        std::vector<const char*> esta;
        std::vector<const char*> noEsta;
    };
    // The cases fix what counts as missing: a null string is treated like an absent optional,
    // observations of white space like none, and a discount of zero like no discount, which hides
    // the subtotal row too. With a discount but no subtotal, the subtotal row shows the total, $
    // 220, rather than the sum of the lines.
    const std::vector<Caso> casos = {
        {"número de siete cifras", [](PresupuestoModel& p) { p.numero = 1234567; }, {"N° 1234567"}, {"N° 01234567"}},
        {"sin descuento",
         [](PresupuestoModel& p) {
             // The total has to be changed along with the discount, because it is printed as
             // given: 22500 reads as "$ 225".
             p.descuento = 0;
             p.total = 22500;
         },
         {"TOTAL $ 225"},
         {"Subtotal", "Descuento"}},
        {"descuento ausente",
         [](PresupuestoModel& p) { p.descuento.reset(); },
         {"TOTAL $ 220"},
         {"Subtotal", "Descuento"}},
        {"descuento sin subtotal",
         [](PresupuestoModel& p) { p.subtotal.reset(); },
         {"Subtotal $ 220", "Descuento", "TOTAL $ 220"},
         {"$ 225"}},
        {"sin cliente", [](PresupuestoModel& p) { p.clienteNombre.reset(); }, {}, {"Cliente", "DNI/CUIT", "Tel."}},
        {"cliente de nombre vacío",
         [](PresupuestoModel& p) { p.clienteNombre = QString(); },
         {},
         {"Cliente", "DNI/CUIT"}},
        {"cliente solo con nombre",
         [](PresupuestoModel& p) {
             p.clienteDniCuit.reset();
             p.clienteDireccion = QString();
             p.clienteTelefono.reset();
         },
         {"Cliente", "María José Ñandú"},
         {"DNI/CUIT", "Belgrano", "Tel."}},
        {"observaciones en blanco",
         [](PresupuestoModel& p) { p.observaciones = QStringLiteral("   \n  "); },
         {},
         {"Observaciones"}},
        {"sin observaciones", [](PresupuestoModel& p) { p.observaciones.reset(); }, {}, {"Observaciones"}},
        {"sin fechas",
         [](PresupuestoModel& p) {
             p.createdAt.reset();
             p.validoHasta.reset();
         },
         {"PRESUPUESTO", "N° 000042"},
         {"Fecha:", "Válido hasta", "Precios válidos"}},
        {"sin comercio",
         [](PresupuestoModel& p) { p.comercio.reset(); },
         {"PRESUPUESTO", "N° 000042", "Fecha: 05/03/2025"},
         {"Forrajería", "CUIT 30", "San Martín", "ventas@"}},
        {"comercio solo con correo",
         [](PresupuestoModel& p) {
             // With only the e-mail left there is nothing to separate, so the "·" between
             // telephone and e-mail must go as well.
             p.comercio->cuit.reset();
             p.comercio->direccion = QString();
             p.comercio->telefonoContacto.reset();
         },
         {"Forrajería Sur", "ventas@forrajeria.com.ar"},
         {"CUIT 30", "·"}},
        {"sin líneas",
         [](PresupuestoModel& p) { p.items.reset(); },
         {"CANT. DESCRIPCIÓN PRECIO UNIT. SUBTOTAL", "TOTAL"},
         {"Alimento"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        PresupuestoModel p = completo();
        caso.cambio(p);
        const PdfLeido pdf = leer(p);
        ASSERT_EQ(pdf.paginas, 1);
        const QString t = pdf.todo();
        for (const char* s : caso.esta) EXPECT_GE(en(t, s), 0) << s;
        for (const char* s : caso.noEsta) EXPECT_LT(en(t, s), 0) << s;
        EXPECT_GE(en(t, "Documento no válido como factura."), 0);
    }
}

TEST_F(PresupuestoPdfTest, ElLogoCorreElBloqueDelComercioYUnoIlegibleNoSeMuestra) {
    const PdfLeido sin = leer(completo());
    const PdfLeido con = leer(completo(), logoPng());
    const PdfLeido ilegible = leer(completo(), QByteArray("<html>404</html>"));
    // No logo and an unreadable one give the same layout: the name starts at the margin, 36
    // points. With a logo it starts after the logo's 110 points and a gap of 12, at 158.
    EXPECT_NEAR(izquierdaDe(sin, QStringLiteral("Forrajería")), 36, 1.5);
    EXPECT_NEAR(izquierdaDe(ilegible, QStringLiteral("Forrajería")), 36, 1.5);
    EXPECT_NEAR(izquierdaDe(con, QStringLiteral("Forrajería")), 36 + 110 + 12, 1.5);
    // The logo is drawn: red in its box, at 72 dpi one pixel per point.
    const QImage pagina = con.imagen(0, 72);
    // The middle of the logo's box, which is 110 × 56 points and starts at the margins: (91, 64).
    // The colour is checked by ranges and not exactly, since the logo may be resampled on its way
    // to the page.
    const QColor centro = pagina.pixelColor(36 + 55, 36 + 28);
    EXPECT_GT(centro.red(), 150);
    EXPECT_LT(centro.green(), 80);
    EXPECT_EQ(sin.imagen(0, 72).pixelColor(36 + 55, 36 + 28), QColor(Qt::white));
    // A photograph-sized logo is scaled down before it goes into the file.
    const QByteArray grande = esperar(presupuestoPdf(completo(), logoPng(QColor(200, 30, 30), QSize(3000, 1500))));
    EXPECT_LT(grande.size(), 400 * 1024);
}

TEST_F(PresupuestoPdfTest, UnPresupuestoLargoSigueEnOtrasPaginasConEncabezadoYPie) {
    PresupuestoModel p = completo();
    QList<PresupuestoItemModel> items;
    for (int i = 1; i <= 50; ++i) items << item(QStringLiteral("Artículo número %1 de la lista").arg(i), 1, 1000);
    p.items = items;
    const PdfLeido pdf = leer(p, logoPng());
    ASSERT_EQ(pdf.paginas, 3);
    for (int n = 0; n < pdf.paginas; ++n) {
        SCOPED_TRACE(n);
        const QString& t = pdf.textos[n];
        for (const char* s : {"Forrajería Sur", "PRESUPUESTO", "N° 000042", "CANT. DESCRIPCIÓN PRECIO UNIT. SUBTOTAL",
                              "Documento no válido como factura."})
            EXPECT_GE(en(t, s), 0) << s;
        EXPECT_GE(t.indexOf(QStringLiteral("Página %1 de 3").arg(n + 1)), 0);
        // 158 is 36 + 110 + 12, the name's place beside a logo, so the space for the logo is kept
        // on each page and not only on the first.
        EXPECT_NEAR(izquierdaDe(pdf, QStringLiteral("Forrajería"), n), 158, 1.5);
    }
    EXPECT_EQ(palabrasFueraDeLugar(pdf, 36), "");
    EXPECT_GE(en(pdf.textos[0], "Cliente"), 0);
    EXPECT_LT(en(pdf.textos[1], "Cliente"), 0);
    // Every line once, in order, read by both readers; the totals after the last line only.
    const QString todo = pdf.todo();
    const QString qt = documentos_test::textosConQtPdf(pdf.bytes).join(QLatin1Char('\n'));
    qsizetype anterior = -1;
    for (int i = 1; i <= 50; ++i) {
        const QString linea = QStringLiteral("1 Artículo número %1 de la lista $ 10 $ 10").arg(i);
        // The newlines on both sides require the row to be a whole line of the page: a description
        // that wrapped, or a row joined to its neighbour, would not match.
        const qsizetype aqui = todo.indexOf(QLatin1Char('\n') + linea + QLatin1Char('\n'));
        ASSERT_GT(aqui, anterior) << i;
        EXPECT_EQ(todo.count(linea + QLatin1Char('\n')), 1) << i;
        anterior = aqui;
        // White space is collapsed first, so where QtPdf breaks its lines does not matter.
        EXPECT_TRUE(qt.simplified().contains(linea)) << i;
    }
    // The leading newline ties "TOTAL" to the start of a line; without it the "SUBTOTAL" of the
    // table's heading could match.
    EXPECT_GE(en(pdf.textos.last(), "\nTOTAL $ 220"), 0);
    EXPECT_GE(en(pdf.textos.last(), "Precios válidos hasta el 20/03/2025"), 0);
    EXPECT_LT(en(pdf.textos[0] + pdf.textos[1], "\nTOTAL $"), 0);
}

TEST_F(PresupuestoPdfTest, LosTotalesNuncaAbrenUnaPaginaSolos) {
    // Adding one row at a time moves the end of the table down the page, so the totals meet the
    // page break at many different heights, including those where they would just fail to fit.
    for (int n = 12; n <= 40; ++n) {
        SCOPED_TRACE(n);
        PresupuestoModel p = completo();
        QList<PresupuestoItemModel> items;
        for (int i = 1; i <= n; ++i) items << item(QStringLiteral("Artículo número %1").arg(i), 1, 1000);
        p.items = items;
        const PdfLeido pdf = leer(p);
        EXPECT_EQ(palabrasFueraDeLugar(pdf, 36), "");
        // The page of the totals holds the last line too (the observations may go on after them).
        int conTotal = -1;
        for (int k = 0; k < pdf.paginas; ++k)
            if (en(pdf.textos[k], "\nTOTAL $ 220") >= 0) conTotal = k;
        ASSERT_GE(conTotal, 0);
        EXPECT_GE(pdf.textos[conTotal].indexOf(QStringLiteral("\n1 Artículo número %1 $ 10 $ 10\n").arg(n)), 0);
        // The page number must be there exactly when the document has more than one page.
        for (int k = 0; k < pdf.paginas; ++k)
            EXPECT_EQ(pdf.textos[k].contains(QStringLiteral("Página %1 de %2").arg(k + 1).arg(pdf.paginas)),
                      pdf.paginas > 1);
    }
}

TEST_F(PresupuestoPdfTest, UnasObservacionesLargasSiguenEnLaPaginaSiguienteSinCortarse) {
    PresupuestoModel p = completo();
    QStringList frases;
    // The number makes each sentence unique, so a lost or cut one is named in the failure. They
    // are looked up in plano(), where a sentence that wraps still reads as one.
    for (int i = 1; i <= 90; ++i) frases << QStringLiteral("Condición número %1 del presupuesto.").arg(i);
    p.observaciones = frases.join(QLatin1Char(' '));
    const PdfLeido pdf = leer(p);
    ASSERT_GT(pdf.paginas, 1);
    EXPECT_EQ(palabrasFueraDeLugar(pdf, 36), "");
    const QString plano = pdf.plano();
    for (int i = 1; i <= 90; ++i)
        EXPECT_TRUE(plano.contains(QStringLiteral("Condición número %1 del presupuesto.").arg(i))) << i;
}

TEST_F(PresupuestoPdfTest, UnaLineaMasAltaQueUnaPaginaSeAchicaSinCortarse) {
    PresupuestoModel p = completo();
    QStringList palabras;
    for (int i = 1; i <= 900; ++i) palabras << QStringLiteral("p%1").arg(i);
    // Goes between the two ordinary lines, so the checks at the end also show that the row after
    // the tall one and the totals are still printed.
    p.items->insert(1, item(palabras.join(QLatin1Char(' ')), 3, 1000));
    const PdfLeido pdf = leer(p);
    EXPECT_EQ(palabrasFueraDeLugar(pdf, 36), "");
    // Whole words in a set: "p1" cannot be satisfied by "p10", as it would be by a search in the
    // text.
    QSet<QString> leidas;
    for (const QList<Palabra>& pagina : pdf.palabras)
        for (const Palabra& w : pagina) leidas.insert(w.texto);
    for (const QString& w : palabras) EXPECT_TRUE(leidas.contains(w)) << w.toStdString();
    const QString todo = pdf.todo();
    EXPECT_GE(en(todo, "1 Pipeta antipulgas $ 25 $ 25"), 0);
    EXPECT_GE(en(todo, "\nTOTAL $ 220"), 0);
}

TEST_F(PresupuestoPdfTest, SinFuenteNoHayDocumento) {
    // The assets folder is global to the process. It has to be put back, or the tests that run
    // after this one would find no font; EXPECT_THROW lets the test go on to that line even when
    // it fails.
    const QString antes = engine::assetsFolder();
    engine::setAssetsFolder(QDir::temp().filePath(QStringLiteral("sin-assets")));
    EXPECT_THROW(esperar(presupuestoPdf(completo(), std::nullopt)), documentos::FuenteNoDisponible);
    engine::setAssetsFolder(antes);
}

// A download that answers as told and records what it was asked.
class DescargaFalsaDeLogo : public DescargaDeImagenes {
public:
    std::function<QByteArray()> respuesta = [] { return QByteArray("png"); };
    QList<QUrl> pedidas;
    QCoro::Task<QByteArray> descargar(QUrl direccion) override {
        // Recorded before the answer is produced, so a download that throws still counts as asked
        // for.
        pedidas << direccion;
        co_return respuesta();
    }
};

TEST(LogoDelComercio, SoloDireccionesWebYCualquierFalloEsSinLogo) {
    // `esperado` without a value means no logo, and `pide` says whether the download may be called
    // at all. Addresses that are not http or https must be turned down before any request, not
    // merely end without a logo.
    struct Caso {
        const char* nombre;
        std::optional<QString> url;
        std::function<QByteArray()> respuesta;
        std::optional<QByteArray> esperado;
        bool pide;
    };
    const auto bytes = [] { return QByteArray("\x89PNG..."); };
    const std::vector<Caso> casos = {
        {"sin dirección", std::nullopt, bytes, std::nullopt, false},
        {"dirección vacía", QString(), bytes, std::nullopt, false},
        {"archivo local", QStringLiteral("file:///etc/passwd"), bytes, std::nullopt, false},
        {"ruta sin esquema", QStringLiteral("/home/usuario/logo.png"), bytes, std::nullopt, false},
        {"recurso", QStringLiteral("qrc:/assets/logo.png"), bytes, std::nullopt, false},
        {"datos en línea", QStringLiteral("data:image/png;base64,AAAA"), bytes, std::nullopt, false},
        {"ftp", QStringLiteral("ftp://servidor/logo.png"), bytes, std::nullopt, false},
        {"https", QStringLiteral("https://cdn.ejemplo.com/logo.png"), bytes, QByteArray("\x89PNG..."), true},
        {"http", QStringLiteral("HTTP://cdn.ejemplo.com/logo.png"), bytes, QByteArray("\x89PNG..."), true},
        {"falla la descarga", QStringLiteral("https://cdn.ejemplo.com/logo.png"),
         []() -> QByteArray { throw std::runtime_error("404"); }, std::nullopt, true},
        {"respuesta sin cuerpo", QStringLiteral("https://cdn.ejemplo.com/logo.png"), [] { return QByteArray(); },
         std::nullopt, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new fake for each case, so `pedidas` counts only that case's requests.
        auto descarga = std::make_shared<DescargaFalsaDeLogo>();
        descarga->respuesta = caso.respuesta;
        EXPECT_EQ(esperar(logoDelComercio(caso.url, descarga)), caso.esperado);
        EXPECT_EQ(descarga->pedidas.size(), caso.pide ? 1 : 0);
    }
    // Without an address the real client is not even made.
    EXPECT_EQ(esperar(logoDelComercio(std::nullopt)), std::nullopt);
}

// A local server that answers each request with `respuesta`, or never answers when it is empty.
class ServidorDeLogo {
public:
    explicit ServidorDeLogo(QByteArray respuesta) : m_respuesta(std::move(respuesta)) {
        // No port is given, so the system picks a free one and direccion() asks the server for it.
        // The server works through the event loop, so it answers only while the test is processing
        // events.
        m_servidor.listen(QHostAddress::LocalHost);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                ++conexiones;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    pedido += s->readAll();
                    // A request may arrive in pieces; the blank line marks the end of its headers.
                    // With an empty `m_respuesta` the connection stays open and silent, which is
                    // what the timeout test needs.
                    if (!pedido.contains("\r\n\r\n") || m_respuesta.isEmpty()) return;
                    s->write(m_respuesta);
                    // Qt closes the socket only after the pending bytes have been written, so the
                    // answer is not cut short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString direccion() const { return QStringLiteral("http://127.0.0.1:%1/logo.png").arg(m_servidor.serverPort()); }

    int conexiones = 0;
    QByteArray pedido;

private:
    QTcpServer m_servidor;
    QByteArray m_respuesta;
};

TEST(LogoDelComercio, PorLaRedSinTokenYConLimiteDeEspera) {
    using namespace std::chrono_literals;
    {
        SCOPED_TRACE("responde");
        ServidorDeLogo servidor(
            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4\r\nConnection: close\r\n\r\nLOGO");
        EXPECT_EQ(esperar(logoDelComercio(servidor.direccion())), QByteArray("LOGO"));
        EXPECT_TRUE(servidor.pedido.startsWith("GET /logo.png"));
        // Header names are not case-sensitive, hence the lower case: the session's token must not
        // be sent to whatever host holds the logo.
        EXPECT_FALSE(servidor.pedido.toLower().contains("authorization"));
    }
    {
        SCOPED_TRACE("404");
        // The error comes with a body, so it is the status that has to rule the logo out, not an
        // empty answer.
        ServidorDeLogo servidor("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno!");
        EXPECT_EQ(esperar(logoDelComercio(servidor.direccion())), std::nullopt);
    }
    {
        SCOPED_TRACE("no responde");
        // The braces matter: with parentheses, C++ would read this line as the declaration of a
        // function.
        ServidorDeLogo servidor{QByteArray()};
        FakeTimerSource tiempo;
        bool terminado = false;
        // Starts with a value, so that finding none at the end can only come from the coroutine's
        // assignment.
        std::optional<QByteArray> logo = QByteArray("sin terminar");
        // The coroutine uses the lambda's captures after it suspends, so the lambda is kept in a
        // variable that outlives the task instead of being called as a temporary.
        auto tarea = [&]() -> QCoro::Task<void> {
            logo = co_await logoDelComercio(servidor.direccion(), std::make_shared<DescargaPorRed>(8s, 5s, tiempo));
            terminado = true;
        };
        auto t = tarea();
        // Time is moved only once the request has reached the server, so the wait that runs out is
        // the one for an answer and not the one for a connection.
        ASSERT_TRUE(esperarHasta([&] { return !servidor.pedido.isEmpty(); }));
        // 4.9 seconds is just under the limit of 5, and events are processed so that an early end
        // would show. The next 100 ms reach 5 seconds exactly, and the download gives up without a
        // logo.
        tiempo.avanzar(4900ms);
        testing_support::procesarEventos(50);
        EXPECT_FALSE(terminado);
        tiempo.avanzar(100ms);
        ASSERT_TRUE(esperarHasta([&] { return terminado; }));
        EXPECT_EQ(logo, std::nullopt);
    }
}

}  // namespace presupuesto_pdf_test
