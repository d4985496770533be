#pragma once
// The two page forms of the documents, painted with QPainter onto QPdfWriter at 72 dpi (1 unit = 1 pt):
// A4 portrait pages with a header and a footer on every page and a body that flows over as many pages as it
// needs (a table continues with its heading repeated), and a roll page of a fixed width as tall as its content.
// The bytes are one PDF document without title, author or creator.
#include "documentos/bloque.h"

#include <QByteArray>
#include <QSizeF>

#include <functional>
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

// A4 portrait (595.28 x 841.89 pt).
QByteArray pdfA4(const DocumentoPaginado& documento);

// One page `ancho` points wide and as tall as the content plus the margins; never split.
QByteArray pdfRollo(const BloquePtr& contenido, qreal ancho = kAnchoRollo80mm, qreal margen = 8);

}  // namespace documentos
