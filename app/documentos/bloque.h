#pragma once
// The small layout kit of the printed documents (invoice, quote, prescription): blocks that are measured at
// a width and then painted at a place, in points (the PDF writer runs at 72 dpi, so 1 unit = 1 pt).
// paginas.h puts them on A4 pages or on a measured roll.
//
//   auto titulo = documentos::texto(QStringLiteral("PRESUPUESTO"), estilo(negro, true, 18));
//   auto fila = documentos::fila({{titulo, Ancho::flex(1)}, {documentos::texto(numero, e), Ancho::natural()}});
//   auto caja = documentos::caja(fila, {.relleno = 6, .borde = 0.5, .colorBorde = gris});
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace documentos {

// The two greys of every document: the muted ink of labels, dividers and secondary lines, and the shade behind a
// table's header or a boxed block.
inline const QColor kTintaApagada(91, 99, 134);
inline const QColor kSombreado(243, 244, 248);

// A text look: the font (its size in points) and the colour.
struct Estilo {
    QFont fuente;
    QColor color = Qt::black;
};

class Bloque;
using BloquePtr = std::shared_ptr<const Bloque>;

// One unbreakable piece of the body of a paginated document. A table gives one per row plus its heading,
// which the paginator repeats at the top of every page the table continues on.
struct Trozo {
    qreal alto = 0;
    std::function<void(QPainter&, const QRectF&)> pintar;
    // The heading to repeat above this piece when it opens a page (none for a plain block).
    std::shared_ptr<const Trozo> encabezado;
    // True for the heading itself: it is never left alone at the bottom of a page.
    bool esEncabezado = false;
    // Goes on the page of the piece before it (the totals take the last row of the lines along).
    bool conElAnterior = false;
    // Blank space: when it does not fit at the end of a page it is left out instead of opening the next one.
    bool esEspacio = false;
};

class Bloque {
public:
    virtual ~Bloque() = default;
    // Height at the given width. `dispositivo` is the device whose font metrics count (the PDF writer).
    virtual qreal alto(qreal ancho, const QPaintDevice& dispositivo) const = 0;
    // Width it takes when nothing constrains it (a text on one line); 0 for blocks that fill what they get.
    virtual qreal anchoNatural(const QPaintDevice&) const { return 0; }
    virtual void pintar(QPainter& p, const QRectF& area) const = 0;
    // The pieces the paginator may put on different pages; by default the whole block is one.
    virtual std::vector<Trozo> partir(qreal ancho, const QPaintDevice& dispositivo) const;
};

// How a child of a row takes its width.
struct Ancho {
    enum class Tipo { fijo, flex, natural };
    Tipo tipo = Tipo::flex;
    qreal valor = 1;

    static Ancho fijo(qreal puntos) { return {Tipo::fijo, puntos}; }
    static Ancho flex(qreal peso = 1) { return {Tipo::flex, peso}; }
    static Ancho natural() { return {Tipo::natural, 0}; }
};

// The widths of children side by side in `total` points: fixed ones as given, natural ones at `naturales`
// (same order; 0 for the others), flexible ones sharing what is left by weight.
std::vector<qreal> repartirAncho(const std::vector<Ancho>& anchos, const std::vector<qreal>& naturales, qreal total);

// A text in lines `ancho` points wide: words wrap, a word wider than the line breaks anywhere, "\n" starts a
// line; an empty text still takes one line. What is painted is what was measured at that width, and nothing
// is clipped.
qreal altoDeTexto(const QString& texto, const QFont& fuente, const QPaintDevice& dispositivo, qreal ancho);
// Each line aligned in `area` as `alineacion` says (left, right or centred), from the area's top.
void pintarTexto(QPainter& p, const QRectF& area, const QString& texto, const Estilo& estilo, Qt::Alignment alineacion);

struct Hijo {
    BloquePtr bloque;
    Ancho ancho = Ancho::flex();
};

// A text laid out as altoDeTexto says.
BloquePtr texto(QString contenido, Estilo estilo, Qt::Alignment alineacion = Qt::AlignLeft);

// A text that keeps to one line: at its style's size when that fits the width it is given, else half a point
// smaller at a time until it does (an amount whose "$" would wrap over its figure). Below `minimo` points it
// wraps as texto() does. Its natural width is the one at full size.
BloquePtr textoEnUnaLinea(QString contenido, Estilo estilo, Qt::Alignment alineacion, qreal minimo);

// Blocks one under the other, `separacion` points apart.
BloquePtr columna(std::vector<BloquePtr> hijos, qreal separacion = 0);

// Where the children of a row sit when they are shorter than the row.
enum class Vertical { arriba, centro, abajo };

// Blocks side by side; fixed and natural widths first, the rest shared by the flexible ones by weight.
// `centrado`: each child vertically centred in the row (else aligned at the top).
BloquePtr fila(std::vector<Hijo> hijos, bool centrado = false);
BloquePtr fila(std::vector<Hijo> hijos, Vertical vertical);

// A run of a paragraph in its own colour.
struct Tramo {
    QString texto;
    QColor color = Qt::black;
};

// A text laid out as altoDeTexto says, of one font in runs of their own colours, that the paginator may break
// between its lines (a long diagnosis goes on on the next page instead of being cut at the bottom).
BloquePtr parrafo(std::vector<Tramo> tramos, QFont fuente, Qt::Alignment alineacion = Qt::AlignLeft);
BloquePtr parrafo(QString contenido, Estilo estilo, Qt::Alignment alineacion = Qt::AlignLeft);

// A fixed height (or width, inside a row: see Ancho::fijo) of nothing.
BloquePtr espacio(qreal alto);

struct Marco {
    QMarginsF relleno;  // padding inside the border
    QColor fondo = Qt::transparent;
    qreal borde = 0;  // border width on all four sides (0: none)
    QColor colorBorde = Qt::black;
    qreal radio = 0;  // rounded corners of the background and the border
};
BloquePtr caja(BloquePtr contenido, Marco marco);

// `bloque` never opens a page alone: when it does not fit where it comes, the piece before it goes to the next
// page with it.
BloquePtr conElAnterior(BloquePtr bloque);

// A horizontal rule of `grosor` points with `margen` points above and below it.
BloquePtr divisor(QColor color, qreal grosor = 1, qreal margen = 6);

// A picture fitted into a box `ancho` x `alto` points with its proportions kept, at the box's left edge and
// vertically centred; the box is its height and natural width. A picture far finer than the box is scaled
// down first (the PDF holds what is printed, not a camera's photograph).
BloquePtr imagen(QImage imagen, qreal ancho, qreal alto);

// A QR code of `lado` points encoding `contenido` as received, error correction L (low), black on nothing.
// Text that no QR code can hold paints nothing (the space stays).
BloquePtr codigoQr(const QString& contenido, qreal lado);

}  // namespace documentos
