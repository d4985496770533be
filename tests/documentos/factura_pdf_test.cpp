/*
 * Generates invoices as PDF, reads them back and checks what a reader would find: words, their
 * boxes, page sizes and QR codes. Each test builds a sample document and a sale, changes the few
 * fields it is about and passes both through the fixture's reader, which waits for the
 * asynchronous generator and parses its bytes. Amounts are integers in cents, so 12100 prints as $
 * 121. The totals belong to the document and the lines to the sale, so the two need not add up in
 * a test about something else. The asset folder is state shared by the whole process and must be
 * set before anything is generated, because the fonts come from it.
 */
#include "documentos/factura_pdf.h"
#include "documentos/fuentes_documento.h"
#include "engine/assets.h"

#include "pdf_leido.h"
#include "qr_leido.h"
#include "support/async_test.h"
#include "support/factura_de_muestra.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

namespace {

using documentos_test::leerPdf;
using documentos_test::leerQr;
using documentos_test::Palabra;
using documentos_test::PdfLeido;
using documentos_test::QrLeido;
using testing_support::esperar;

using muestra::comprobanteDeMuestra;
using muestra::emisorDeMuestra;
using muestra::lineaDeVenta;
using muestra::ventaCon;

class FacturaPdfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::setAssetsFolder(QStringLiteral(MORVANTEL_TEST_ASSETS_DIR)); }

    // The sheet is A4 unless ticket asks for the roll, and the sample issuer is used unless a test
    // brings its own.
    static PdfLeido leer(const ComprobanteArcaModel& c, const VentaModel& v, bool ticket = false,
                         const ArcaEstado& e = emisorDeMuestra()) {
        return leerPdf(esperar(facturaPdf(c, e, v, {.ticket = ticket})));
    }
};

// Gives -1 when the text is missing, so the tests read >= 0 as present and < 0 as absent, and
// compare two results to check order. The search is case-sensitive.
qsizetype posicion(const QString& texto, const char* buscado) { return texto.indexOf(QString::fromUtf8(buscado)); }

// Words drawn where they do not belong: outside the page's margins, or over another word.
std::string fueraDeLugar(const PdfLeido& pdf, qreal margen) {
    QStringList r;
    for (int p = 0; p < pdf.paginas; ++p) {
        // The margin is loosened by one point on each side for rounding: with 32, words may start
        // at 31 and must end 31 before the far edge.
        const QRectF util =
            QRectF(QPointF(0, 0), pdf.tamanos[p]).adjusted(margen - 1, margen - 1, 1 - margen, 1 - margen);
        const QList<Palabra>& ps = pdf.palabras[p];
        for (qsizetype i = 0; i < ps.size(); ++i) {
            if (!util.contains(ps[i].caja)) r << QStringLiteral("%1 fuera de la página %2").arg(ps[i].texto).arg(p + 1);
            // Lines may touch: only the middle half of each box's height counts.
            const auto medio = [](const QRectF& c) { return c.adjusted(0.5, c.height() / 4, -0.5, -c.height() / 4); };
            // Starting after i visits each pair once and never compares a word with itself.
            for (qsizetype j = i + 1; j < ps.size(); ++j)
                if (medio(ps[i].caja).intersects(medio(ps[j].caja)))
                    r << QStringLiteral("%1 sobre %2 en la página %3").arg(ps[i].texto, ps[j].texto).arg(p + 1);
        }
    }
    // An empty result means that nothing is out of place, and otherwise the failed comparison
    // prints the offending words.
    return r.join(QStringLiteral("; ")).toStdString();
}

// The unit price of 12100 includes 21 % VAT: 121 / 1.21 is the net $ 100, and two units make $
// 200.
TEST_F(FacturaPdfTest, LetraAMuestraLosNetosDeCadaLinea) {
    const PdfLeido pdf =
        leer(comprobanteDeMuestra("A"), ventaCon({lineaDeVenta(QStringLiteral("Alimento balanceado 3 kg"), 2, 12100)}));
    ASSERT_EQ(pdf.paginas, 1);
    const QString t = pdf.todo();
    EXPECT_GE(posicion(t, "P. UNIT. S/IVA"), 0);
    EXPECT_GE(posicion(t, "SUBTOTAL S/IVA"), 0);
    EXPECT_GE(posicion(t, "$ 100"), 0);
    EXPECT_GE(posicion(t, "$ 200"), 0);
    EXPECT_LT(posicion(t, "$ 121"), 0);  // no gross price on the A4 letter A
    // Without a discount the line for it is left out altogether, not printed as zero.
    EXPECT_LT(posicion(t, "Bonificación"), 0);
    EXPECT_GE(posicion(t, "Importe neto gravado"), 0);
    EXPECT_GE(posicion(t, "IVA 21%"), 0);
    EXPECT_LT(posicion(t, "Régimen de Transparencia"), 0);
    EXPECT_GE(posicion(t, "COD. 001"), 0);
    EXPECT_GE(posicion(t, "FACTURA A"), 0);
    EXPECT_GE(posicion(t, "N° 0003-00000123"), 0);
    EXPECT_GE(posicion(t, "Fecha: 05/03/2025"), 0);
    EXPECT_GE(posicion(t, "Inicio de actividades: 01/08/2019"), 0);
    EXPECT_GE(posicion(t, "IVA Responsable Inscripto"), 0);
    EXPECT_GE(posicion(t, "Vencimiento del CAE: 15/03/2025"), 0);
}

TEST_F(FacturaPdfTest, LetraAConDescuentoDelBackendLlevaBonificacionYNoDescuento) {
    ComprobanteArcaModel c = comprobanteDeMuestra("A");
    // Two units net $ 200 and the document says $ 180, so the line reads -$ 20. The discount of
    // 2420 agrees: $ 24,20 without its 21 % is $ 20.
    c.importeNeto = 18000;
    const QString t = leer(c, ventaCon({lineaDeVenta(QStringLiteral("Collar"), 2, 12100)}, 2420)).todo();
    const auto bonificacion = posicion(t, "Bonificación");
    ASSERT_GE(bonificacion, 0);
    EXPECT_LT(bonificacion, posicion(t, "Importe neto gravado"));
    EXPECT_GE(posicion(t, "-$ 20"), 0);
    // Letter A shows the reduction once, net; a gross discount line as well would count it twice.
    EXPECT_LT(posicion(t, "Descuento"), 0);
}

TEST_F(FacturaPdfTest, LetrasByCConDescuento) {
    // Chosen to match the sample's total: $ 247 less $ 5 is $ 242.
    const VentaModel v = ventaCon({lineaDeVenta(QStringLiteral("Pipeta antipulgas"), 1, 24700)}, 500);
    const QString b = leer(comprobanteDeMuestra("B"), v).todo();
    // The VAT inside $ 242 at 21 %: 242 - 242 / 1.21 = 42.
    EXPECT_GE(posicion(leer(comprobanteDeMuestra("B"), v).plano(), "IVA contenido: $ 42"), 0);
    ASSERT_GE(posicion(b, "Descuento"), 0);
    EXPECT_GE(posicion(b, "-$ 5"), 0);
    // The line break before TOTAL ties the match to the start of a line; without it, SUBTOTAL
    // would match too.
    EXPECT_LT(posicion(b, "Descuento"), posicion(b, "\nTOTAL $ 242"));
    EXPECT_LT(posicion(b, "\nTOTAL"), posicion(b, "Régimen de Transparencia"));
    EXPECT_GE(posicion(b, "Régimen de Transparencia Fiscal al Consumidor (Ley 27.743)"), 0);
    EXPECT_GE(posicion(b, "$ 247"), 0);  // gross amounts
    // Letter B gives VAT only as the amount contained in the total, so neither the line per rate
    // nor the net of letter A may appear.
    EXPECT_LT(posicion(b, "IVA 21%"), 0);
    EXPECT_LT(posicion(b, "Importe neto gravado"), 0);
    EXPECT_GE(posicion(b, "P. UNIT."), 0);
    EXPECT_LT(posicion(b, "S/IVA"), 0);

    // The same sale under letter C keeps the discount but mentions no VAT, not even the contained
    // amount.
    const QString c = leer(comprobanteDeMuestra("C"), v).todo();
    EXPECT_GE(posicion(c, "Descuento"), 0);
    EXPECT_GE(posicion(c, "COD. 011"), 0);
    EXPECT_LT(posicion(c, "IVA contenido"), 0);
    EXPECT_LT(posicion(c, "IVA 21%"), 0);
}

TEST_F(FacturaPdfTest, TextosQueDependenDelComprobante) {
    // One row of the table: cambio edits a fresh letter A sample, then every text in esta must be
    // found and none of those in noEsta.
    struct Caso {
        const char* nombre;
        std::function<void(ComprobanteArcaModel&)> cambio;
        std::vector<const char*> esta;
        std::vector<const char*> noEsta;
    };
    // The first case leaves the letter at A and changes only the type, which shows that the
    // printed code follows tipo and not the letter. In the second, the capital F matters: document
    // type 99 prints its own wording, with no VAT condition after it.
    const std::vector<Caso> casos = {
        {"tipo 6", [](ComprobanteArcaModel& c) { c.tipo = 6; }, {"COD. 006"}, {}},
        {"sin documento",
         [](ComprobanteArcaModel& c) { c.docTipo = 99; },
         {"Consumidor Final"},
         {"Consumidor final ·"}},
        {"documento 86",
         [](ComprobanteArcaModel& c) {
             // A document type with no label of its own: the customer reads as a final consumer
             // and the number is not announced, but the VAT condition is still added.
             c.docTipo = 86;
             c.condicionIvaReceptor = 6;
         },
         {"Consumidor final · Responsable Monotributo"},
         {}},
        {"CUIT",
         [](ComprobanteArcaModel& c) {
             c.docTipo = 80;
             c.docNro = QStringLiteral("20123456789");
             c.condicionIvaReceptor = 1;
         },
         {"CUIT 20123456789 · IVA Responsable Inscripto"},
         {}},
        {"DNI",
         [](ComprobanteArcaModel& c) {
             c.docTipo = 96;
             c.docNro = QStringLiteral("30111222");
             c.condicionIvaReceptor = 4;
         },
         {"DNI 30111222 · IVA Sujeto Exento"},
         {}},
        {"produccion", [](ComprobanteArcaModel&) {}, {}, {"COMPROBANTE DE PRUEBA"}},
        {"homologacion",
         [](ComprobanteArcaModel& c) { c.ambiente = QStringLiteral("homologacion"); },
         {"COMPROBANTE DE PRUEBA (homologación) - SIN VALIDEZ FISCAL"},
         {}},
        {"sin numero ni QR",
         [](ComprobanteArcaModel& c) {
             // All three are optional. The number falls back to a dash, and the CAE label stays
             // even with no code to follow it.
             c.numeroCompleto.reset();
             c.qrUrl.reset();
             c.cae.reset();
         },
         {"N° -", "Comprobante autorizado por ARCA", "CAE:", "Vencimiento del CAE:"},
         {}},
        {"alicuotas",
         [](ComprobanteArcaModel& c) {
             // Each entry is rate, net base and VAT: 10,5 % of 10000 is 1050, printed $ 10,50, and
             // 27 % of 1000 is 270, printed $ 2,70. The rate takes a decimal comma as well.
             c.ivaDetalle = {{10.5, 10000, 1050}, {21, 10000, 2100}, {27, 1000, 270}};
         },
         {"IVA 10,5%", "IVA 21%", "IVA 27%", "$ 10,50", "$ 2,70"},
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new sample for every case, so no change carries over to the next.
        ComprobanteArcaModel c = comprobanteDeMuestra("A");
        caso.cambio(c);
        const QString t = leer(c, ventaCon({lineaDeVenta(QStringLiteral("Consulta"), 1, 12100)})).todo();
        for (const char* s : caso.esta) EXPECT_GE(posicion(t, s), 0) << s;
        for (const char* s : caso.noEsta) EXPECT_LT(posicion(t, s), 0) << s;
    }
}

TEST_F(FacturaPdfTest, EmisorYClienteAusentes) {
    // An issuer with nothing filled in: its optional lines must disappear, label included, and the
    // document must still come out.
    ArcaEstado e;
    ComprobanteArcaModel c = comprobanteDeMuestra("B");
    // Neither of the two environments used above. An unknown value is marked as a test, so a
    // document goes unmarked only when its environment is recognised.
    c.ambiente = QStringLiteral("otro");
    const QString t = leer(c, ventaCon({}), false, e).todo();
    EXPECT_GE(posicion(t, "COMPROBANTE DE PRUEBA"), 0);
    EXPECT_GE(posicion(t, "Consumidor final"), 0);
    EXPECT_LT(posicion(t, "Ingresos Brutos"), 0);
    EXPECT_LT(posicion(t, "Inicio de actividades"), 0);
    EXPECT_GE(posicion(t, "DESCRIPCIÓN"), 0);  // the heading of an empty table
}

TEST_F(FacturaPdfTest, UnaVentaLargaSigueEnOtrasPaginasConEncabezadoYPie) {
    QList<VentaItemModel> items;
    // Sixty lines are more than one sheet holds, which the assertion on the page count confirms
    // before the loop relies on it.
    for (int i = 1; i <= 60; ++i) items << lineaDeVenta(QStringLiteral("Artículo número %1").arg(i), 1, 1000);
    ComprobanteArcaModel c = comprobanteDeMuestra("B");
    c.ambiente = QStringLiteral("homologacion");
    const PdfLeido pdf = leer(c, ventaCon(items));
    ASSERT_GT(pdf.paginas, 1);
    for (int p = 0; p < pdf.paginas; ++p) {
        SCOPED_TRACE(p);
        const QString& t = pdf.textos[p];
        // A4 in points: 210 mm / 25.4 * 72 = 595.3 and 297 mm gives 841.9.
        EXPECT_NEAR(pdf.tamanos[p].width(), 595.3, 1);
        EXPECT_NEAR(pdf.tamanos[p].height(), 841.9, 1);
        for (const char* s : {"COMPROBANTE DE PRUEBA", "COD. 006", "Veterinaria Sur SRL", "N° 0003-00000123", "CANT.",
                              "DESCRIPCIÓN", "CAE: 75123456789012"})
            EXPECT_GE(posicion(t, s), 0) << s;
    }
    // Every line once, in order, and the totals after the last one.
    const QString todo = pdf.todo();
    qsizetype anterior = -1;
    for (int i = 1; i <= 60; ++i) {
        // The line breaks at both ends make the match a whole line; otherwise article 1 would also
        // be found in article 10. Whole amounts print without decimals.
        const qsizetype aqui = todo.indexOf(QStringLiteral("\n1 Artículo número %1 $ 10 $ 10\n").arg(i));
        // A missing line gives -1, which is never greater than the previous position, so this one
        // check covers both presence and order.
        ASSERT_GT(aqui, anterior) << i;
        anterior = aqui;
    }
    // $ 242 is the sample document's total, not the $ 600 the sixty lines add up to: the printed
    // total is the document's own.
    EXPECT_GT(posicion(pdf.textos.last(), "\nTOTAL $ 242"), 0);
    EXPECT_LT(posicion(pdf.textos.first(), "\nTOTAL"), 0);
}

TEST_F(FacturaPdfTest, ElRolloEsUnaPaginaDeOchentaMilimetrosQueCreceConLasLineas) {
    QList<VentaItemModel> pocas, muchas;
    for (int i = 1; i <= 3; ++i) pocas << lineaDeVenta(QStringLiteral("Producto %1").arg(i), 2, 12100);
    for (int i = 1; i <= 40; ++i) muchas << lineaDeVenta(QStringLiteral("Producto %1").arg(i), 2, 12100);
    const PdfLeido corto = leer(comprobanteDeMuestra("A"), ventaCon(pocas), true);
    const PdfLeido largo = leer(comprobanteDeMuestra("A"), ventaCon(muchas), true);
    ASSERT_EQ(corto.paginas, 1);
    ASSERT_EQ(largo.paginas, 1);
    // The roll's width in points: 80 mm / 25.4 * 72 = 226.77.
    EXPECT_NEAR(corto.tamanos[0].width(), 226.77, 1);
    EXPECT_NEAR(largo.tamanos[0].width(), 226.77, 1);
    // There are 37 more lines in the long one, and each must add more than 20 points on average,
    // 740 in all.
    EXPECT_GT(largo.tamanos[0].height(), corto.tamanos[0].height() + 37 * 20);
    const QString t = corto.todo();
    // Gross prices on the lines, the net amounts in the totals.
    EXPECT_GE(posicion(t, "2 x $ 121"), 0);
    EXPECT_GE(posicion(t, "$ 242"), 0);
    EXPECT_LT(posicion(t, "S/IVA"), 0);
    EXPECT_GE(posicion(t, "Importe neto gravado"), 0);
    EXPECT_GE(posicion(t, "CAE: 75123456789012"), 0);

    // With no lines the roll shrinks to its fixed parts but is still one page.
    const PdfLeido vacio = leer(comprobanteDeMuestra("B"), ventaCon({}), true);
    ASSERT_EQ(vacio.paginas, 1);
    EXPECT_LT(vacio.tamanos[0].height(), corto.tamanos[0].height());
}

TEST_F(FacturaPdfTest, ElTextoNoTieneLigaduras) {
    // "fi" and "fl" drawn as one glyph read as U+FB01 and U+FB02: a search for "Bonificación" would not find it.
    ComprobanteArcaModel a = comprobanteDeMuestra("A");
    // No discount is passed with the sale below. Two units net $ 200 against a document net of $
    // 180, and that difference alone makes letter A print the word the search needs.
    a.importeNeto = 18000;
    for (const bool ticket : {false, true}) {
        for (const char* letra : {"A", "B", "C"}) {
            SCOPED_TRACE(std::string(letra) + (ticket ? " rollo" : " A4"));
            // QByteArray compares the characters; == between two char pointers would compare
            // addresses.
            const ComprobanteArcaModel c = QByteArray(letra) == "A" ? a : comprobanteDeMuestra(letra);
            const QString t =
                leer(c, ventaCon({lineaDeVenta(QStringLiteral("Shampoo flores y fijador"), 2, 12100)}), ticket).todo();
            EXPECT_FALSE(t.contains(QChar(0xFB01)) || t.contains(QChar(0xFB02)));
            EXPECT_GE(posicion(t, "Consumidor final"), 0);
            EXPECT_GE(posicion(t, "Shampoo flores y fijador"), 0);
            if (c.letra == QStringLiteral("A")) EXPECT_GE(posicion(t, "Bonificación"), 0);
        }
    }
}

// The largest amount a document may carry, $ 999.999.999,99, in every amount column and total of each letter, on
// A4 and on the roll: read back with its "$" on its own line, never the "$" over the figure.
TEST_F(FacturaPdfTest, UnMontoGrandeQuedaEnUnaLineaEnCadaColumna) {
    const QString cifra = QStringLiteral("999.999.999,99");
    for (const char* letra : {"A", "B", "C"})
        for (const bool ticket : {false, true}) {
            SCOPED_TRACE(std::string(letra) + (ticket ? " rollo" : " A4"));
            ComprobanteArcaModel c = comprobanteDeMuestra(letra);
            // 99999999999 cents is $ 999.999.999,99. With a rate of 0 net and gross are equal, so
            // every column has to hold the same widest figure.
            c.importeTotal = c.importeNeto = 99999999999;  // at 0 % the net of letter A is the whole amount
            c.importeIva = 0;
            c.ivaDetalle = {{0, 99999999999, 0}};
            const PdfLeido pdf =
                leer(c, ventaCon({lineaDeVenta(QStringLiteral("Tractor"), 1, 99999999999, 0)}), ticket);
            ASSERT_EQ(pdf.paginas, 1);
            int enteros = 0;
            int todos = 0;
            for (const Palabra& w : pdf.palabras[0]) {
                // The reader may give sign and figure as one word or as two; this is the first
                // form, and the loop further down looks for the second.
                if (w.texto == QStringLiteral("$") + cifra) ++enteros;
                if (!w.texto.endsWith(cifra)) continue;
                ++todos;
                // A figure with something else stuck to its front stays out of enteros, so the
                // comparison at the end fails.
                if (w.texto != cifra) continue;
                for (const Palabra& signo : pdf.palabras[0])
                    if (signo.texto == QStringLiteral("$") &&
                        std::abs(signo.caja.center().y() - w.caja.center().y()) < w.caja.height() / 2 &&
                        signo.caja.right() <= w.caja.left() + 0.5 && w.caja.left() - signo.caja.right() < 10) {
                        // A sign counts when its centre is within half the figure's height, it
                        // ends no more than half a point inside the figure and the gap is under 10
                        // points. A sign on the line above or drawn over the digits meets none of
                        // this and leaves the figure uncounted.
                        ++enteros;
                        break;
                    }
            }
            // The line's price and amount and the total, and letter A's net as well.
            EXPECT_GE(todos, QString::fromLatin1(letra) == QStringLiteral("A") ? 4 : 3);
            EXPECT_EQ(enteros, todos);
            EXPECT_EQ(fueraDeLugar(pdf, ticket ? 8 : 32), "");
        }
}

TEST_F(FacturaPdfTest, UnaPalabraMasAnchaQueSuColumnaSeParteSinCortarse) {
    // No spaces, so there is no natural place to break it, and it is wider than the description
    // column of either format.
    const QString larga =
        QStringLiteral("ALIMENTOBALANCEADOPARAPERROSPEQUEÑOSYMEDIANOSDEMASDEDIEZAÑOSSABORCARNEYARROZ");
    for (const bool ticket : {false, true}) {
        SCOPED_TRACE(ticket ? "rollo" : "A4");
        const PdfLeido pdf =
            leer(comprobanteDeMuestra("B"),
                 ventaCon({lineaDeVenta(larga, 1, 24200), lineaDeVenta(QStringLiteral("Collar"), 1, 1000)}), ticket);
        EXPECT_EQ(fueraDeLugar(pdf, ticket ? 8 : 32), "");
        // The word, in pieces on consecutive lines, whole.
        QString unida;
        int trozos = 0;
        // Single characters are skipped because a lone letter elsewhere on the page, such as the
        // document's B, is also contained in the word.
        for (const Palabra& p : pdf.palabras[0])
            if (p.texto.size() > 1 && larga.contains(p.texto)) {
                unida += p.texto;
                ++trozos;
            }
        // Joined in reading order the pieces must give the exact word, so a letter lost, repeated
        // or hyphenated at a break shows up.
        EXPECT_EQ(unida, larga);
        // Proves that the word really was split; had it fitted on one line, the check above would
        // say nothing about breaks.
        EXPECT_GT(trozos, 1);
    }
}

TEST_F(FacturaPdfTest, ElTotalNoQuedaSoloEnLaUltimaHojaYCadaHojaDiceCualEs) {
    // Goes one line at a time through the lengths around a page's capacity, since a total pushed
    // alone onto a new sheet happens only at particular counts.
    for (int n = 14; n <= 30; ++n) {
        SCOPED_TRACE(n);
        QList<VentaItemModel> items;
        for (int i = 1; i <= n; ++i) items << lineaDeVenta(QStringLiteral("Artículo número %1").arg(i), 1, 1000);
        const PdfLeido pdf = leer(comprobanteDeMuestra("B"), ventaCon(items));
        // Stops here if no page could be read, because last() needs a list that is not empty.
        ASSERT_GE(pdf.paginas, 1);
        EXPECT_EQ(fueraDeLugar(pdf, 32), "");
        const QString& ultima = pdf.textos.last();
        EXPECT_GE(posicion(ultima, "\nTOTAL $ 242"), 0);
        // The last article must share the sheet with the total, whatever the number of lines.
        EXPECT_GE(ultima.indexOf(QStringLiteral("\n1 Artículo número %1 $ 10 $ 10\n").arg(n)), 0);
        for (int p = 0; p < pdf.paginas; ++p) {
            const QString hoja = QStringLiteral("Hoja %1 de %2").arg(p + 1).arg(pdf.paginas);
            // An equality, so it works both ways: each sheet of several carries its own number,
            // and a single sheet carries none.
            EXPECT_EQ(pdf.textos[p].contains(hoja), pdf.paginas > 1) << hoja.toStdString();
        }
        if (pdf.paginas == 1) EXPECT_LT(posicion(pdf.todo(), "Hoja"), 0);
    }
}

TEST_F(FacturaPdfTest, ElQrImpresoEsElDelComprobanteConCorreccionL) {
    // The sample holds every field of ARCA's QR; a short link fits a version where M would fit as well.
    ComprobanteArcaModel corto = comprobanteDeMuestra("B");
    // Short on purpose: a generator that raised the correction level whenever the version had room
    // to spare would be caught by this link.
    corto.qrUrl = QStringLiteral("https://www.arca.gob.ar/fe/qr/?p=e30=");
    QList<VentaItemModel> muchas;
    for (int i = 1; i <= 40; ++i) muchas << lineaDeVenta(QStringLiteral("Artículo número %1").arg(i), 1, 1000);
    const struct {
        const char* nombre;
        ComprobanteArcaModel comprobante;
        QList<VentaItemModel> lineas;
        bool ticket;
    } casos[] = {
        {"A4", comprobanteDeMuestra("A"), {lineaDeVenta(QStringLiteral("Collar"), 2, 12100)}, false},
        {"rollo", comprobanteDeMuestra("A"), {lineaDeVenta(QStringLiteral("Collar"), 2, 12100)}, true},
        {"A4 de varias hojas", comprobanteDeMuestra("B"), muchas, false},
        {"enlace corto A4", corto, {}, false},
        {"enlace corto rollo", corto, {}, true},
    };
    EXPECT_TRUE(comprobanteDeMuestra("A").qrUrl->startsWith(QStringLiteral("https://www.arca.gob.ar/fe/qr/?p=")));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const PdfLeido pdf = leer(caso.comprobante, ventaCon(caso.lineas), caso.ticket);
        // Every sheet is checked, so a document of several pages must repeat the code on each one.
        for (int p = 0; p < pdf.paginas; ++p) {
            const QList<QrLeido> qr = leerQr(pdf.imagen(p));
            // Exactly one code per sheet. The assertion also protects the access to the first
            // element below.
            ASSERT_EQ(qr.size(), 1) << "hoja " << p + 1;
            EXPECT_EQ(qr[0].texto, *caso.comprobante.qrUrl);
            EXPECT_EQ(qr[0].nivel, 'L');
        }
    }
}

TEST_F(FacturaPdfTest, SinFuenteNoHayDocumento) {
    // Only the regular face is missing and the bold one is given its usual path: a single absent
    // font is enough to refuse.
    EXPECT_THROW(
        documentos::cargarFuentesDocumento(QDir::temp().filePath(QStringLiteral("no-existe.ttf")),
                                           engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Bold.ttf"))),
        documentos::FuenteNoDisponible);
    // Kept so it can be put back at the end: the folder is global, and the tests that run later in
    // this process need the real one.
    const QString antes = engine::assetsFolder();
    engine::setAssetsFolder(QDir::temp().filePath(QStringLiteral("sin-assets")));
    // The failure inside the asynchronous generator must reach whoever waits for it as the same
    // exception, and not as a document without text.
    EXPECT_THROW(esperar(facturaPdf(comprobanteDeMuestra("B"), emisorDeMuestra(), ventaCon({}))),
                 documentos::FuenteNoDisponible);
    engine::setAssetsFolder(antes);
}

}  // namespace
