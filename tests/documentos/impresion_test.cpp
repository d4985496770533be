// The printer's side of the documents: what the printing plug-in paints onto a printer (here one that writes a PDF
// file, read back as an outside reader reads it) has the PDF's pages and text, as text and vectors rather than a
// picture of each page, fitted into the paper the print dialog chose, and only the pages of the range chosen there.
#include "page_printing.h"

#include "core/platform/fakes/fake_clock.h"
#include "documentos/factura_pdf.h"
#include "documentos/presupuesto_pdf.h"
#include "documentos/receta_pdf.h"
#include "engine/assets.h"

#include "pdf_leido.h"
#include "qr_leido.h"
#include "support/documentos_de_muestra.h"
#include "support/factura_de_muestra.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

namespace {

using documentos::Documento;
using documentos_test::leerPdf;
using documentos_test::leerQr;
using documentos_test::Palabra;
using documentos_test::PdfLeido;

const FakeClock kDiaDeLaConsulta(QDateTime(QDate(2025, 3, 5), QTime(15, 0), Qt::UTC));

struct Muestra {
    const char* nombre;
    std::function<Documento()> documento;
    int paginas;
};

// One of each form: A4 of one page, the roll, and A4 documents that go on over several pages.
std::vector<Muestra> muestras() {
    using namespace muestra;
    const VentaModel venta =
        ventaCon({lineaDeVenta(QStringLiteral("Alimento balanceado perro adulto 15 kg"), 1, 4830000),
                  lineaDeVenta(QStringLiteral("Pipeta antipulgas gato 4-8 kg"), 3, 685000)});
    return {
        {"factura A4", [=] { return documentoDeFactura(comprobanteDeMuestra("A"), emisorDeMuestra(), venta); }, 1},
        {"factura en rollo",
         [=] { return documentoDeFactura(comprobanteDeMuestra("B"), emisorDeMuestra(), venta, {.ticket = true}); }, 1},
        {"presupuesto de 60 líneas", [] { return documentoDePresupuesto(presupuestoDeMuestra(60), logoDeMuestra()); },
         4},
        {"receta de 16 medicamentos",
         [] {
             return documentoDeReceta(consultaDeMuestra(16), mascotaDeMuestra(),
                                      QStringLiteral("Veterinaria San Martín"), kDiaDeLaConsulta);
         },
         2},
    };
}

class ImpresionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::setAssetsFolder(QStringLiteral(MORVANTEL_TEST_ASSETS_DIR)); }

    // A printer that writes a PDF file, with the paper `papel` and `margenes` (mm) that it cannot print on.
    std::unique_ptr<QPrinter> impresora(const QPageSize& papel, QMarginsF margenes = {}) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFileName(m_carpeta.filePath(QStringLiteral("impreso-%1.pdf").arg(++m_impresos)));
        p->setPageLayout(QPageLayout(papel, QPageLayout::Portrait, margenes, QPageLayout::Millimeter));
        return p;
    }
    static PdfLeido leerImpreso(const QPrinter& p) {
        QFile f(p.outputFileName());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.outputFileName().toStdString();
        return leerPdf(f.readAll());
    }

    QTemporaryDir m_carpeta;
    int m_impresos = 0;
};

// The words of a page that are not where the PDF has them, `escala` times as far from `origen` (in points).
std::string desplazadas(const QList<Palabra>& pdf, const QList<Palabra>& impresas, qreal escala, QPointF origen) {
    if (pdf.size() != impresas.size()) return "otra cantidad de palabras";
    QStringList r;
    for (qsizetype i = 0; i < pdf.size(); ++i) {
        const QRectF esperada(origen + pdf[i].caja.topLeft() * escala, pdf[i].caja.size() * escala);
        const QRectF c = impresas[i].caja;
        const bool cerca = std::abs(c.left() - esperada.left()) < 0.5 && std::abs(c.top() - esperada.top()) < 0.5 &&
                           std::abs(c.width() - esperada.width()) < 0.5 &&
                           std::abs(c.height() - esperada.height()) < 0.5;
        if (impresas[i].texto != pdf[i].texto || !cerca)
            r << impresas[i].texto + QStringLiteral(" en vez de ") + pdf[i].texto;
    }
    return r.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ImpresionTest, LaImpresoraRecibeLasPaginasYElTextoDelPdf) {
    for (const Muestra& m : muestras()) {
        SCOPED_TRACE(m.nombre);
        const Documento documento = m.documento();
        ASSERT_EQ(documento.paginas(), m.paginas);
        const PdfLeido pdf = leerPdf(documento.pdf());
        ASSERT_EQ(pdf.paginas, m.paginas);

        // On paper of the document's own size, every word where the PDF has it.
        auto p = impresora(documento.tamanoDePagina());
        ASSERT_TRUE(printing::printPages(*p, documento.paraImprimir()));
        const PdfLeido impreso = leerImpreso(*p);
        ASSERT_EQ(impreso.paginas, pdf.paginas);
        for (int i = 0; i < pdf.paginas; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(impreso.textos[i], pdf.textos[i]);
            EXPECT_EQ(desplazadas(pdf.palabras[i], impreso.palabras[i], 1, {}), "");
        }
        EXPECT_FALSE(impreso.todo().isEmpty());
    }
}

TEST_F(ImpresionTest, CadaHojaSeAjustaAlPapelQueSeEligioSinDeformarse) {
    const std::vector<Muestra> todas = muestras();
    const struct {
        const char* nombre;
        const Muestra& muestra;
        QPageSize papel;
        QMarginsF margenes;  // mm
    } casos[] = {
        {"A4 en carta con márgenes", todas[0], QPageSize(QPageSize::Letter), QMarginsF(10, 12, 10, 12)},
        {"A4 en A5", todas[3], QPageSize(QPageSize::A5), QMarginsF(5, 5, 5, 5)},
        {"rollo en A4", todas[1], QPageSize(QPageSize::A4), QMarginsF(6, 6, 6, 6)},
        {"rollo en un rollo de 72 mm", todas[1],
         QPageSize(QSizeF(72, 400), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QMarginsF(3, 3, 3, 3)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Documento documento = caso.muestra.documento();
        const PdfLeido pdf = leerPdf(documento.pdf());
        auto p = impresora(caso.papel, caso.margenes);
        ASSERT_TRUE(printing::printPages(*p, documento.paraImprimir()));
        const PdfLeido impreso = leerImpreso(*p);
        ASSERT_EQ(impreso.paginas, pdf.paginas);
        // The printable area, in whole points at the printer's 72 dpi; the page goes at its top left corner, as large
        // as fits.
        const QRectF area = p->pageLayout().paintRectPixels(72);
        const QSizeF hoja = documento.tamanoDePagina().size(QPageSize::Point);
        const qreal escala = std::min(area.width() / hoja.width(), area.height() / hoja.height());
        for (int i = 0; i < pdf.paginas; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(impreso.textos[i], pdf.textos[i]);
            EXPECT_EQ(desplazadas(pdf.palabras[i], impreso.palabras[i], escala, area.topLeft()), "");
        }
    }
}

TEST_F(ImpresionTest, ElRolloImpresoLlevaElQrQueSeLee) {
    const Documento documento = muestras()[1].documento();
    auto p = impresora(documento.tamanoDePagina());
    ASSERT_TRUE(printing::printPages(*p, documento.paraImprimir()));
    const QList<documentos_test::QrLeido> qr = leerQr(leerImpreso(*p).imagen(0));
    ASSERT_EQ(qr.size(), 1);
    EXPECT_EQ(qr[0].texto, *muestra::comprobanteDeMuestra("B").qrUrl);
}

TEST_F(ImpresionTest, SoloSeImprimenLasHojasDelRangoElegido) {
    const Documento documento = muestras()[2].documento();
    const PdfLeido pdf = leerPdf(documento.pdf());
    const struct {
        const char* rango;
        QList<int> hojas;
    } casos[] = {{"2", {2}}, {"1,3", {1, 3}}, {"3-4", {3, 4}}, {"5-6", {}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.rango);
        auto p = impresora(documento.tamanoDePagina());
        p->setPageRanges(QPageRanges::fromString(QString::fromLatin1(caso.rango)));
        ASSERT_TRUE(printing::printPages(*p, documento.paraImprimir()));
        if (caso.hojas.isEmpty()) {
            EXPECT_FALSE(QFile::exists(p->outputFileName()));  // nothing sent to the printer
            continue;
        }
        const PdfLeido impreso = leerImpreso(*p);
        ASSERT_EQ(impreso.paginas, caso.hojas.size());
        for (int i = 0; i < impreso.paginas; ++i) EXPECT_EQ(impreso.textos[i], pdf.textos[caso.hojas[i] - 1]);
    }
}

TEST_F(ImpresionTest, UnaImpresoraQueNoArrancaNoImprime) {
    QPrinter p;
    p.setOutputFileName(QStringLiteral("/no/existe/esta/carpeta/impreso.pdf"));
    EXPECT_FALSE(printing::printPages(p, muestras()[0].documento().paraImprimir()));
}

}  // namespace
