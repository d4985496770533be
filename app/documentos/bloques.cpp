/*
 * Implements the printable blocks and the text layout beneath them. The factory functions at the
 * end compose a tree; a caller asks it for its height at a width, then paints it into an area of
 * that width. Containers pass both requests down and measure again while painting instead of
 * storing results, so the two passes agree only when width and device resolution match. Text
 * measuring and text painting share disponer for the same reason. partir yields the pieces for
 * pagination, whose paint functions point back at the block, so the tree must outlive them.
 */
#include "documentos/bloque.h"

#include "core/widgets/qr_code.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace documentos {

// Works in two passes: the first settles fixed and natural widths and adds up the weights, the
// second shares the rest. With 500 points, a fixed 100, a natural 80 and weights 1 and 3, the 320
// left become 80 and 240.
std::vector<qreal> repartirAncho(const std::vector<Ancho>& anchos, const std::vector<qreal>& naturales, qreal total) {
    std::vector<qreal> r(anchos.size(), 0);
    qreal ocupado = 0;
    qreal pesos = 0;
    for (size_t i = 0; i < anchos.size(); ++i) {
        if (anchos[i].tipo == Ancho::Tipo::flex) {
            pesos += anchos[i].valor;
            continue;
        }
        // Only natural entries read `naturales`, and at() throws if that list is shorter than the
        // index.
        r[i] = anchos[i].tipo == Ancho::Tipo::fijo ? anchos[i].valor : naturales.at(i);
        ocupado += r[i];
    }
    // Fixed and natural widths are never shrunk: when they alone exceed `total`, the flexible ones
    // get 0 and the sum is larger than `total`.
    const qreal libre = std::max<qreal>(0, total - ocupado);
    for (size_t i = 0; i < anchos.size(); ++i)
        if (anchos[i].tipo == Ancho::Tipo::flex && pesos > 0) r[i] = libre * anchos[i].valor / pesos;
    return r;
}

namespace {

// The metrics of a paint device only depend on its resolution: the one measured with stays valid for painting.
QFontMetricsF metricas(const QFont& f, const QPaintDevice& d) {
    // The constructor takes a non-const device pointer, hence the cast.
    return QFontMetricsF(f, const_cast<QPaintDevice*>(&d));
}

// QTextLayout breaks a line at U+2028, not at "\n". The swap is one character for one, so offsets
// into the text stay valid, which Parrafo relies on for its colour runs.
QString conSaltosDeLinea(QString texto) { return texto.replace(QLatin1Char('\n'), QChar::LineSeparator); }

// The lines of `capa` at `ancho`, from y = 0 with the font's leading between them; their height. A text whose
// advance fits stays on one line: the layout's own test can differ from the advance by a fraction of a point
// and would break a text given exactly its natural width.
qreal disponer(QTextLayout& capa, const QFontMetricsF& fm, qreal ancho) {
    const QString& texto = capa.text();
    // With a separator inside, the advance of the whole text says nothing about a single line, so
    // such a text takes the wrapping path.
    const bool unaLinea = !texto.contains(QChar::LineSeparator) && fm.horizontalAdvance(texto) <= ancho;
    QTextOption opcion;
    opcion.setWrapMode(unaLinea ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    // Lines can only be created between beginLayout and endLayout, and each needs its width before
    // the next is created, because that width decides where the next one starts.
    capa.beginLayout();
    qreal y = 0;
    for (QTextLine linea = capa.createLine(); linea.isValid(); linea = capa.createLine()) {
        // Leading goes between lines, not above the first or below the last. Three lines of height
        // 12 with leading 2 sit at 0, 14 and 28, and the result is 40.
        if (linea.lineNumber() > 0) y += fm.leading();
        // Keeps the line width positive when a column has been squeezed to 0.
        linea.setLineWidth(std::max<qreal>(ancho, 1));
        linea.setPosition(QPointF(0, y));
        y += linea.height();
    }
    capa.endLayout();
    return y;
}

}  // namespace

qreal altoDeTexto(const QString& texto, const QFont& fuente, const QPaintDevice& dispositivo, qreal ancho) {
    const QFontMetricsF fm = metricas(fuente, dispositivo);
    if (texto.isEmpty()) return fm.height();
    QTextLayout capa(conSaltosDeLinea(texto), fuente, &dispositivo);
    // One font height is the floor, the same height an empty text gets above.
    return std::max(disponer(capa, fm, ancho), fm.height());
}

void pintarTexto(QPainter& p, const QRectF& area, const QString& texto, const Estilo& estilo,
                 Qt::Alignment alineacion) {
    // Nothing to draw, although altoDeTexto still reserves a line for it.
    if (texto.isEmpty()) return;
    // The layout is made again for the painter's device; the lines break as measured only if
    // `area` has the width given to altoDeTexto.
    QTextLayout capa(conSaltosDeLinea(texto), estilo.fuente, p.device());
    disponer(capa, metricas(estilo.fuente, *p.device()), area.width());
    p.setPen(estilo.color);
    for (int i = 0; i < capa.lineCount(); ++i) {
        const QTextLine linea = capa.lineAt(i);
        // The layout itself is left-aligned and the shift is worked out per line: a 60-point line
        // in a 100-point area moves 40 to align right, or 20 to centre.
        const qreal libre = area.width() - linea.naturalTextWidth();
        const qreal x = alineacion.testFlag(Qt::AlignRight)     ? libre
                        : alineacion.testFlag(Qt::AlignHCenter) ? libre / 2
                                                                : 0;
        // draw() adds the line's own position, already set by disponer, so every line gets the
        // same top.
        linea.draw(&p, QPointF(area.left() + x, area.top()));
    }
}

// A block that does not override this, such as a column, a row or a box, reaches the paginator as
// one piece whatever its children could do alone.
std::vector<Trozo> Bloque::partir(qreal ancho, const QPaintDevice& dispositivo) const {
    Trozo t;
    t.alto = alto(ancho, dispositivo);
    // Captures a bare pointer to the block: whoever holds the piece must also keep the block
    // alive.
    t.pintar = [this](QPainter& p, const QRectF& area) { pintar(p, area); };
    std::vector<Trozo> uno;
    uno.push_back(std::move(t));
    return uno;
}

namespace {

class Texto : public Bloque {
public:
    Texto(QString contenido, Estilo estilo, Qt::Alignment alineacion)
        : m_contenido(std::move(contenido)), m_estilo(std::move(estilo)), m_alineacion(alineacion) {}

    qreal alto(qreal ancho, const QPaintDevice& d) const override {
        return altoDeTexto(m_contenido, m_estilo.fuente, d, ancho);
    }
    qreal anchoNatural(const QPaintDevice& d) const override {
        // A little over the advance, so that a text given its natural width stays on one line.
        return std::ceil(metricas(m_estilo.fuente, d).horizontalAdvance(m_contenido)) + 0.5;
    }
    void pintar(QPainter& p, const QRectF& area) const override {
        pintarTexto(p, area, m_contenido, m_estilo, m_alineacion);
    }

private:
    QString m_contenido;
    Estilo m_estilo;
    Qt::Alignment m_alineacion;
};

// Text whose font shrinks to fit. The size is worked out afresh from the width on both measuring
// and painting, so no fitted size is kept and one block can serve different widths.
class TextoEnUnaLinea : public Bloque {
public:
    TextoEnUnaLinea(QString contenido, Estilo estilo, Qt::Alignment alineacion, qreal minimo)
        : m_contenido(std::move(contenido)), m_estilo(std::move(estilo)), m_alineacion(alineacion), m_minimo(minimo) {}

    qreal alto(qreal ancho, const QPaintDevice& d) const override {
        return altoDeTexto(m_contenido, ajustado(ancho, d).fuente, d, ancho);
    }
    qreal anchoNatural(const QPaintDevice& d) const override {
        // Measured at full size, so a row offers it that much before any shrinking. An advance of
        // 41.2 gives 42.5, the slack that keeps it on one line.
        return std::ceil(metricas(m_estilo.fuente, d).horizontalAdvance(m_contenido)) + 0.5;
    }
    void pintar(QPainter& p, const QRectF& area) const override {
        pintarTexto(p, area, m_contenido, ajustado(area.width(), *p.device()), m_alineacion);
    }

private:
    static constexpr qreal kPaso = 0.5;

    // The style at the largest size whose line fits `ancho` (the same test as the layout's), or at `m_minimo`.
    Estilo ajustado(qreal ancho, const QPaintDevice& d) const {
        Estilo e = m_estilo;
        // The font must have its size in points, since pointSizeF() is -1 for one set in pixels.
        for (qreal puntos = m_estilo.fuente.pointSizeF();; puntos -= kPaso) {
            e.fuente.setPointSizeF(puntos);
            // Stops at the last step not below the minimum, and this test is what guarantees the
            // loop ends. From 10 with a minimum of 8 it tries 10, 9.5, 9, 8.5 and 8; with 7.8 it
            // also ends at 8, as 7.5 would be too small. A style that starts below the minimum
            // keeps its size. If the last size still does not fit, altoDeTexto and pintarTexto
            // wrap it.
            if (puntos - kPaso < m_minimo || metricas(e.fuente, d).horizontalAdvance(m_contenido) <= ancho) return e;
        }
    }

    QString m_contenido;
    Estilo m_estilo;
    Qt::Alignment m_alineacion;
    qreal m_minimo;
};

// Stacks its children, each at the full width of the column. They must not be null, as they are
// called directly.
class Columna : public Bloque {
public:
    Columna(std::vector<BloquePtr> hijos, qreal separacion) : m_hijos(std::move(hijos)), m_separacion(separacion) {}

    qreal alto(qreal ancho, const QPaintDevice& d) const override {
        qreal total = 0;
        for (const BloquePtr& h : m_hijos) total += h->alto(ancho, d);
        return total + separaciones();
    }
    qreal anchoNatural(const QPaintDevice& d) const override {
        qreal maximo = 0;
        for (const BloquePtr& h : m_hijos) maximo = std::max(maximo, h->anchoNatural(d));
        return maximo;
    }
    void pintar(QPainter& p, const QRectF& area) const override {
        const QPaintDevice& d = *p.device();
        qreal y = area.top();
        for (const BloquePtr& h : m_hijos) {
            // Each child gets exactly its own height, so any surplus in `area` stays blank at the
            // bottom.
            const qreal a = h->alto(area.width(), d);
            h->pintar(p, QRectF(area.left(), y, area.width(), a));
            y += a + m_separacion;
        }
    }

private:
    // The empty case needs its own answer: size() is unsigned, and 0 - 1 would wrap to a huge
    // number. Three children 6 points apart give 12.
    qreal separaciones() const { return m_hijos.empty() ? 0 : m_separacion * qreal(m_hijos.size() - 1); }

    std::vector<BloquePtr> m_hijos;
    qreal m_separacion;
};

// Lays children side by side. Widths are settled first, because the height of a child depends on
// how wide it is; the tallest child then sets the height of the row.
class Fila : public Bloque {
public:
    Fila(std::vector<Hijo> hijos, Vertical vertical) : m_hijos(std::move(hijos)), m_vertical(vertical) {}

    qreal alto(qreal ancho, const QPaintDevice& d) const override {
        const std::vector<qreal> anchos = repartir(ancho, d);
        qreal maximo = 0;
        for (size_t i = 0; i < m_hijos.size(); ++i) maximo = std::max(maximo, m_hijos[i].bloque->alto(anchos[i], d));
        return maximo;
    }
    qreal anchoNatural(const QPaintDevice& d) const override {
        qreal total = 0;
        // A flexible child counts at its natural width here, although repartir later gives it a
        // share by weight. A fixed one counts at its set width, whatever it holds.
        for (const Hijo& h : m_hijos)
            total += h.ancho.tipo == Ancho::Tipo::fijo ? h.ancho.valor : h.bloque->anchoNatural(d);
        return total;
    }
    void pintar(QPainter& p, const QRectF& area) const override {
        const QPaintDevice& d = *p.device();
        const std::vector<qreal> anchos = repartir(area.width(), d);
        qreal x = area.left();
        for (size_t i = 0; i < m_hijos.size(); ++i) {
            const qreal a = m_hijos[i].bloque->alto(anchos[i], d);
            // In a row 40 high, a child of 10 starts 15 down when centred and 30 down at the
            // bottom.
            const qreal libre = area.height() - a;
            const qreal y = area.top() + (m_vertical == Vertical::centro  ? libre / 2
                                          : m_vertical == Vertical::abajo ? libre
                                                                          : 0);
            // The child is given its own height, not the row's, so a box beside a taller text is
            // not stretched to match it.
            m_hijos[i].bloque->pintar(p, QRectF(x, y, anchos[i], a));
            x += anchos[i];
        }
    }

private:
    std::vector<qreal> repartir(qreal ancho, const QPaintDevice& d) const {
        std::vector<Ancho> anchos;
        std::vector<qreal> naturales;
        for (const Hijo& h : m_hijos) {
            anchos.push_back(h.ancho);
            // The 0 is a placeholder that keeps both lists in step by index; natural widths are
            // measured only where they are used.
            naturales.push_back(h.ancho.tipo == Ancho::Tipo::natural ? h.bloque->anchoNatural(d) : 0);
        }
        return repartirAncho(anchos, naturales, ancho);
    }

    std::vector<Hijo> m_hijos;
    Vertical m_vertical;
};

class Espacio : public Bloque {
public:
    explicit Espacio(qreal alto) : m_alto(alto) {}
    qreal alto(qreal, const QPaintDevice&) const override { return m_alto; }
    void pintar(QPainter&, const QRectF&) const override {}
    std::vector<Trozo> partir(qreal ancho, const QPaintDevice& d) const override {
        std::vector<Trozo> trozos = Bloque::partir(ancho, d);
        // front() is valid because the base version returns exactly one piece.
        trozos.front().esEspacio = true;
        return trozos;
    }

private:
    qreal m_alto;
};

// Surrounds one block with padding and an optional background and border. Height, natural width
// and painting all take the inset from margenes(), which keeps the content at the width it was
// measured with.
class Caja : public Bloque {
public:
    Caja(BloquePtr contenido, Marco marco) : m_contenido(std::move(contenido)), m_marco(std::move(marco)) {}

    qreal alto(qreal ancho, const QPaintDevice& d) const override {
        const QMarginsF m = margenes();
        // The content width stops at 0 when the margins are wider than the box.
        return m_contenido->alto(std::max<qreal>(0, ancho - m.left() - m.right()), d) + m.top() + m.bottom();
    }
    qreal anchoNatural(const QPaintDevice& d) const override {
        const QMarginsF m = margenes();
        return m_contenido->anchoNatural(d) + m.left() + m.right();
    }
    void pintar(QPainter& p, const QRectF& area) const override {
        if (m_marco.radio > 0) {
            pintarRedondeada(p, area);
        } else {
            // The default background is fully transparent and is skipped, so it adds nothing to
            // the page.
            if (m_marco.fondo.alpha() > 0) p.fillRect(area, m_marco.fondo);
            if (m_marco.borde > 0) pintarBorde(p, area);
        }
        // Comes last so that the content lies over the background.
        m_contenido->pintar(p, area.marginsRemoved(margenes()));
    }

private:
    void pintarBorde(QPainter& p, const QRectF& area) const {
        // The border lies inside the area: its outer edge is the area's edge.
        const qreal medio = m_marco.borde / 2;
        // save and restore keep this pen and brush away from the content painted next.
        p.save();
        p.setPen(QPen(m_marco.colorBorde, m_marco.borde, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(medio, medio, -medio, -medio));
        p.restore();
    }
    void pintarRedondeada(QPainter& p, const QRectF& area) const {
        const qreal medio = m_marco.borde / 2;
        // Without a border `medio` is 0 and the fill reaches the edge of the area. With one, the
        // radius applies to the middle of the stroke: radius 4 and border 1 give an outer curve of
        // 4.5.
        const QRectF r = area.adjusted(medio, medio, -medio, -medio);
        p.save();
        p.setPen(m_marco.borde > 0 ? QPen(m_marco.colorBorde, m_marco.borde) : QPen(Qt::NoPen));
        p.setBrush(m_marco.fondo.alpha() > 0 ? QBrush(m_marco.fondo) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(r, m_marco.radio, m_marco.radio);
        p.restore();
    }
    // The border takes room of its own on top of the padding. Padding 6 with a border of 0.5 makes
    // 6.5 a side, so a box 200 wide leaves 187 for its content and is 13 higher than it.
    QMarginsF margenes() const {
        const qreal b = m_marco.borde;
        return m_marco.relleno + QMarginsF(b, b, b, b);
    }

    BloquePtr m_contenido;
    Marco m_marco;
};

class Divisor : public Bloque {
public:
    Divisor(QColor color, qreal grosor, qreal margen) : m_color(std::move(color)), m_grosor(grosor), m_margen(margen) {}
    // A thickness of 1 with margins of 6 takes 13 points.
    qreal alto(qreal, const QPaintDevice&) const override { return m_grosor + 2 * m_margen; }
    void pintar(QPainter& p, const QRectF& area) const override {
        // Filled as a rectangle rather than stroked, so its thickness is exact and the painter's
        // pen is left alone.
        p.fillRect(QRectF(area.left(), area.top() + m_margen, area.width(), m_grosor), m_color);
    }

private:
    QColor m_color;
    qreal m_grosor;
    qreal m_margen;
};

// Passes everything through to the wrapped block and changes only its pieces. Those still point at
// the inner block, which m_bloque keeps alive as long as this wrapper lives.
class ConElAnterior : public Bloque {
public:
    explicit ConElAnterior(BloquePtr bloque) : m_bloque(std::move(bloque)) {}
    qreal alto(qreal ancho, const QPaintDevice& d) const override { return m_bloque->alto(ancho, d); }
    qreal anchoNatural(const QPaintDevice& d) const override { return m_bloque->anchoNatural(d); }
    void pintar(QPainter& p, const QRectF& area) const override { m_bloque->pintar(p, area); }
    std::vector<Trozo> partir(qreal ancho, const QPaintDevice& d) const override {
        std::vector<Trozo> trozos = m_bloque->partir(ancho, d);
        // Only the first piece is tied to what comes before; the later pieces of a long paragraph
        // may still move to another page.
        if (!trozos.empty()) trozos.front().conElAnterior = true;
        return trozos;
    }

private:
    BloquePtr m_bloque;
};

// Encodes once, on construction; painting only reads the finished matrix.
class CodigoQr : public Bloque {
public:
    // The screens' encoder: level L as asked, never raised.
    CodigoQr(const QString& contenido, qreal lado) : m_lado(lado), m_qr(matrizQr(contenido)) {}
    qreal alto(qreal, const QPaintDevice&) const override { return m_lado; }
    qreal anchoNatural(const QPaintDevice&) const override { return m_lado; }
    void pintar(QPainter& p, const QRectF& area) const override {
        // Text too long for any version: the document goes on without the code.
        if (m_qr.vacia()) return;
        const int n = m_qr.lado;
        // The code keeps its full side even in a narrower area: 50 points over 25 modules makes
        // each one 2 points.
        const qreal modulo = m_lado / n;
        const QPointF origen(area.left(), area.top() + (area.height() - m_lado) / 2);
        // One rectangle per horizontal run of dark modules keeps the page small.
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n;) {
                if (!m_qr.oscuro(x, y)) {
                    ++x;
                    continue;
                }
                // Ends one past the last dark module: a run over columns 3 to 5 leaves `fin` at 6
                // and draws a rectangle 3 modules wide.
                int fin = x;
                while (fin < n && m_qr.oscuro(fin, y)) ++fin;
                p.fillRect(QRectF(origen.x() + x * modulo, origen.y() + y * modulo, (fin - x) * modulo, modulo),
                           Qt::black);
                x = fin;
            }
        }
    }

private:
    qreal m_lado;
    MatrizQr m_qr;
};

// A text of one font whose runs have their own colours, laid out once per width; each line is a piece.
class Parrafo : public Bloque {
public:
    // Joins the runs into one text and records where each colour applies. Runs of 4 and 3
    // characters give the ranges 0 + 4 and 4 + 3; the start has to be read before the run is
    // appended.
    Parrafo(std::vector<Tramo> tramos, QFont fuente, Qt::Alignment alineacion)
        : m_fuente(std::move(fuente)), m_alineacion(alineacion) {
        for (const Tramo& t : tramos) {
            QTextLayout::FormatRange f;
            f.start = int(m_texto.size());
            f.length = int(t.texto.size());
            f.format.setForeground(t.color);
            m_texto += t.texto;
            m_formatos.push_back(f);
        }
        m_texto = conSaltosDeLinea(m_texto);
    }

    // Measured without the colour runs: they carry only a foreground, not a font.
    qreal alto(qreal ancho, const QPaintDevice& d) const override { return altoDeTexto(m_texto, m_fuente, d, ancho); }
    qreal anchoNatural(const QPaintDevice& d) const override {
        return std::ceil(metricas(m_fuente, d).horizontalAdvance(m_texto)) + 0.5;
    }
    void pintar(QPainter& p, const QRectF& area) const override {
        const std::shared_ptr<QTextLayout> capa = disponerEn(area.width(), *p.device());
        for (int i = 0; i < capa->lineCount(); ++i)
            pintarLinea(p, *capa, i, QPointF(area.left(), area.top()), area.width());
    }
    std::vector<Trozo> partir(qreal ancho, const QPaintDevice& d) const override {
        // An empty paragraph goes through the default so that it still takes up one blank line.
        if (m_texto.isEmpty()) return Bloque::partir(ancho, d);
        std::vector<Trozo> trozos;
        const std::shared_ptr<QTextLayout> capa = disponerEn(ancho, d);
        const qreal interlineado = metricas(m_fuente, d).leading();
        for (int i = 0; i < capa->lineCount(); ++i) {
            const QTextLine linea = capa->lineAt(i);
            // The leading belongs to the top of every piece but the first, so the heights add up
            // to what disponer returns: 12, 14 and 14 for three lines of 12 with leading 2.
            const qreal arriba = i > 0 ? interlineado : 0;
            Trozo t;
            t.alto = arriba + linea.height();
            // The line drawn at the piece's top, wherever it lay in the whole paragraph.
            t.pintar = [this, capa, i, arriba, y = linea.y()](QPainter& p, const QRectF& area) {
                // The line draws itself at its own `y`, so that is subtracted. A second line at y
                // = 14 with leading 2 gets an origin of top - 12 and lands at top + 2. The
                // captured `capa` is shared by all the pieces and lives as long as any of them;
                // the area's width serves only to align, not to break lines again.
                pintarLinea(p, *capa, i, QPointF(area.left(), area.top() + arriba - y), area.width());
            };
            trozos.push_back(std::move(t));
        }
        return trozos;
    }

private:
    std::shared_ptr<QTextLayout> disponerEn(qreal ancho, const QPaintDevice& d) const {
        auto capa = std::make_shared<QTextLayout>(m_texto, m_fuente, &d);
        // The formats are set before disponer so that the layout is made with them.
        capa->setFormats(QList<QTextLayout::FormatRange>(m_formatos.begin(), m_formatos.end()));
        disponer(*capa, metricas(m_fuente, d), ancho);
        return capa;
    }
    void pintarLinea(QPainter& p, const QTextLayout& capa, int i, const QPointF& origen, qreal ancho) const {
        const QTextLine linea = capa.lineAt(i);
        const qreal libre = ancho - linea.naturalTextWidth();
        const qreal x = m_alineacion.testFlag(Qt::AlignRight)     ? libre
                        : m_alineacion.testFlag(Qt::AlignHCenter) ? libre / 2
                                                                  : 0;
        linea.draw(&p, origen + QPointF(x, 0));
    }

    QString m_texto;
    QFont m_fuente;
    Qt::Alignment m_alineacion;
    std::vector<QTextLayout::FormatRange> m_formatos;
};

class Imagen : public Bloque {
public:
    // At most four pixels per point of the box.
    static constexpr qreal kPixelesPorPunto = 4;

    Imagen(QImage imagen, qreal ancho, qreal alto) : m_ancho(ancho), m_alto(alto) {
        // A box of 100 x 50 points allows 400 x 200 pixels, so a picture of 2000 x 1000 is reduced
        // to that. One already within the limit keeps its pixels.
        const QSize maximo = QSizeF(ancho * kPixelesPorPunto, alto * kPixelesPorPunto).toSize();
        if (imagen.width() > maximo.width() || imagen.height() > maximo.height())
            imagen = imagen.scaled(maximo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_imagen = std::move(imagen);
    }
    qreal alto(qreal, const QPaintDevice&) const override { return m_alto; }
    qreal anchoNatural(const QPaintDevice&) const override { return m_ancho; }
    void pintar(QPainter& p, const QRectF& area) const override {
        // A null picture draws nothing, but its box still takes its place.
        if (m_imagen.isNull()) return;
        // This fit can also enlarge a small picture. An area narrower than the box limits the
        // width, while the block's height stays the one given.
        const QSizeF tamano =
            QSizeF(m_imagen.size()).scaled(QSizeF(std::min(m_ancho, area.width()), m_alto), Qt::KeepAspectRatio);
        const QRectF destino(area.left(), area.top() + (area.height() - tamano.height()) / 2, tamano.width(),
                             tamano.height());
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, m_imagen);
        p.restore();
    }

private:
    qreal m_ancho;
    qreal m_alto;
    QImage m_imagen;
};

}  // namespace

BloquePtr texto(QString contenido, Estilo estilo, Qt::Alignment alineacion) {
    return std::make_shared<Texto>(std::move(contenido), std::move(estilo), alineacion);
}
BloquePtr textoEnUnaLinea(QString contenido, Estilo estilo, Qt::Alignment alineacion, qreal minimo) {
    return std::make_shared<TextoEnUnaLinea>(std::move(contenido), std::move(estilo), alineacion, minimo);
}
BloquePtr columna(std::vector<BloquePtr> hijos, qreal separacion) {
    return std::make_shared<Columna>(std::move(hijos), separacion);
}
// A call with only the children resolves to this overload, since the other has no default, and so
// aligns them at the top.
BloquePtr fila(std::vector<Hijo> hijos, bool centrado) {
    return std::make_shared<Fila>(std::move(hijos), centrado ? Vertical::centro : Vertical::arriba);
}
BloquePtr fila(std::vector<Hijo> hijos, Vertical vertical) {
    return std::make_shared<Fila>(std::move(hijos), vertical);
}
BloquePtr parrafo(std::vector<Tramo> tramos, QFont fuente, Qt::Alignment alineacion) {
    return std::make_shared<Parrafo>(std::move(tramos), std::move(fuente), alineacion);
}
BloquePtr parrafo(QString contenido, Estilo estilo, Qt::Alignment alineacion) {
    // The whole text becomes a single run in the style's colour, which lets a plain text break
    // between lines too.
    return parrafo({Tramo{std::move(contenido), estilo.color}}, estilo.fuente, alineacion);
}
BloquePtr imagen(QImage img, qreal ancho, qreal alto) { return std::make_shared<Imagen>(std::move(img), ancho, alto); }
BloquePtr espacio(qreal alto) { return std::make_shared<Espacio>(alto); }
// `contenido` must not be null: the box measures and paints it directly.
BloquePtr caja(BloquePtr contenido, Marco marco) {
    return std::make_shared<Caja>(std::move(contenido), std::move(marco));
}
BloquePtr conElAnterior(BloquePtr bloque) { return std::make_shared<ConElAnterior>(std::move(bloque)); }
BloquePtr divisor(QColor color, qreal grosor, qreal margen) {
    return std::make_shared<Divisor>(std::move(color), grosor, margen);
}
BloquePtr codigoQr(const QString& contenido, qreal lado) { return std::make_shared<CodigoQr>(contenido, lado); }

}  // namespace documentos
