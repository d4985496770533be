#pragma once
// The two page forms of the documents, laid out in points (1 unit = 1 pt, with the font metrics of a 72 dpi device)
// and painted with QPainter onto whatever takes them: the PDF writer ("Guardar PDF", share) or the printer the print
// dialog chose, the same pages and text on both. A4 portrait pages with a header and a footer on every page and a
// body that flows over as many pages as it needs (a table continues with its heading repeated), and a roll page of a
// fixed width as tall as its content.
#include "documentos/bloque.h"

#include <engine/printable_pages.h>

#include <QByteArray>
#include <QPageSize>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

namespace documentos {

// Width of an 80 mm receipt roll, in points.
inline constexpr qreal kAnchoRollo80mm = 226.77;

struct DocumentoPaginado {
    // Built per page with its number and the number of pages (both from 1). Their heights may depend on the
    // number of pages ("Hoja N de M" only when there are more than one), not on the page's number: they are
    // measured for page 1.
    std::function<BloquePtr(int pagina, int paginas)> encabezado;
    std::function<BloquePtr(int pagina, int paginas)> pie;
    // Flows under the header; each block is kept whole except tables, which break between rows, and
    // paragraphs, which break between lines (see also conElAnterior). Pieces kept together that are taller than
    // a page break where they must rather than run off it, and one piece taller than a page is drawn smaller.
    std::vector<BloquePtr> cuerpo;
    // Kept whole at the bottom of the body of the last page (a signature), on a page of its own when it does
    // not fit under the body.
    BloquePtr alFondo;
    qreal margen = 32;
};

// A document laid out: its pages are fixed when it is made, so the PDF and the printer get the same ones.
//   const Documento d = Documento::enA4(paginado);
//   co_await impresion.sharePdf(d.pdf(), nombre);  /  co_await impresion.printPages(d.paraImprimir(), nombre);
class Documento {
public:
    // A4 portrait (595.28 x 841.89 pt). Every page's header and footer are built here: the functions of
    // `documento` are not kept, the blocks are.
    static Documento enA4(const DocumentoPaginado& documento);
    // One page `ancho` points wide and as tall as the content plus the margins; never split.
    static Documento enRollo(BloquePtr contenido, qreal ancho = kAnchoRollo80mm, qreal margen = 8);

    int paginas() const;
    // The same for every page.
    QPageSize tamanoDePagina() const;
    // Page `pagina` (from 0) with `p` at 1 unit = 1 pt from the page's top left corner; the painter's device has
    // 72 dpi, the resolution the layout was measured at (its transform may scale: the pages of a preview).
    void pintarPagina(QPainter& p, int pagina) const;

    // One PDF document without title, author or creator.
    QByteArray pdf() const;
    // The pages for the printing plug-in, which paints them onto the printer its dialog chose (PdfPrinting::
    // printPages); they keep the document's layout alive.
    engine::plugins::PrintablePages paraImprimir() const;

private:
    struct Maqueta;
    explicit Documento(std::shared_ptr<const Maqueta> maqueta) : m_maqueta(std::move(maqueta)) {}

    std::shared_ptr<const Maqueta> m_maqueta;
};

}  // namespace documentos
