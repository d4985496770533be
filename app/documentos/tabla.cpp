/*
 * Measures, paints and splits a table whose cells are blocks. Row -1 stands for the heading
 * throughout, so the heading and the body rows go through the same measuring and painting code.
 * Column widths come from the total width alone, never from the cells, which keeps all rows
 * aligned even when they are painted on different pages. alto() and pintar() handle the table
 * whole, while partir() hands out one piece per row for a layout that breaks pages.
 */
#include "documentos/tabla.h"

#include <QPainter>

#include <algorithm>
#include <memory>

namespace documentos {

namespace {

std::vector<Ancho> anchosDe(const std::vector<ColumnaTabla>& columnas) {
    std::vector<Ancho> r;
    for (const ColumnaTabla& c : columnas) r.push_back(c.ancho);
    return r;
}

// A null row asks for the column titles. A row shorter than the columns is filled with empty
// cells, because value() returns an empty string past the end, and texts beyond the last column
// are ignored.
CeldasDeFila textos(const std::vector<ColumnaTabla>& columnas, const Estilo& estilo, const QStringList* fila) {
    CeldasDeFila r;
    for (size_t c = 0; c < columnas.size(); ++c)
        r.push_back(texto(fila ? fila->value(int(c)) : columnas[c].titulo, estilo, columnas[c].alineacion));
    return r;
}

}  // namespace

// The heading reads the style before it is moved into m_estilo, so m_encabezado has to stay
// declared before m_estilo. The body, built afterwards, uses m_estilo because the parameter has
// been emptied.
Tabla::Tabla(std::vector<ColumnaTabla> columnas, std::vector<QStringList> filas, EstiloTabla estilo)
    : m_anchos(anchosDe(columnas)),
      m_encabezado(textos(columnas, estilo.encabezado, nullptr)),
      m_estilo(std::move(estilo)) {
    m_filas.reserve(filas.size());
    for (const QStringList& f : filas) m_filas.push_back(textos(columnas, m_estilo.celda, &f));
}

// The cells come ready made with their own fonts and alignment, so the text styles in the style
// are not applied to them.
Tabla::Tabla(std::vector<Ancho> anchos, CeldasDeFila encabezado, std::vector<CeldasDeFila> filas, EstiloTabla estilo)
    : m_anchos(std::move(anchos)),
      m_encabezado(std::move(encabezado)),
      m_filas(std::move(filas)),
      m_estilo(std::move(estilo)) {}

std::vector<qreal> Tabla::anchos(qreal total) const {
    return repartirAncho(m_anchos, std::vector<qreal>(m_anchos.size(), 0), total);
}

// The tallest cell sets the height, measured at its column's width less the padding on both sides.
// With a tallest cell of 13 points, a vertical padding of 7 and a line of 1, the row takes 13 + 14
// + 1 = 28.
qreal Tabla::altoDeFila(int fila, const std::vector<qreal>& anchos, const QPaintDevice& d) const {
    const qreal r = m_estilo.relleno;
    qreal maximo = 0;
    const CeldasDeFila& cs = celdas(fila);
    for (size_t c = 0; c < cs.size() && c < anchos.size(); ++c)
        maximo = std::max(maximo, cs[c]->alto(std::max<qreal>(0, anchos[c] - 2 * r), d));
    return maximo + 2 * rellenoVertical() + m_estilo.grosorLinea;
}

// Expects an area as tall as altoDeFila() gave for the same row and widths; it subtracts the same
// padding and line to get back the room for the cells.
void Tabla::pintarFila(QPainter& p, int fila, const std::vector<qreal>& anchos, const QRectF& area) const {
    const qreal linea = m_estilo.grosorLinea;
    // The fill stops above the bottom line, so the two do not overlap.
    if (fila < 0 && m_estilo.fondoEncabezado.alpha() > 0)
        p.fillRect(area.adjusted(0, 0, 0, -linea), m_estilo.fondoEncabezado);
    const qreal r = m_estilo.relleno;
    const qreal rv = rellenoVertical();
    qreal x = area.left();
    const CeldasDeFila& cs = celdas(fila);
    for (size_t c = 0; c < cs.size() && c < anchos.size(); ++c) {
        cs[c]->pintar(
            p, QRectF(x + r, area.top() + rv, std::max<qreal>(0, anchos[c] - 2 * r), area.height() - 2 * rv - linea));
        // Moves on by the whole column, padding included, so the next cell starts at its own
        // column's edge.
        x += anchos[c];
    }
    if (linea > 0) p.fillRect(QRectF(area.left(), area.bottom() - linea, area.width(), linea), m_estilo.colorLinea);
}

qreal Tabla::alto(qreal ancho, const QPaintDevice& d) const {
    const std::vector<qreal> a = anchos(ancho);
    qreal total = altoDeFila(-1, a, d);
    for (int f = 0; f < int(m_filas.size()); ++f) total += altoDeFila(f, a, d);
    return total;
}

void Tabla::pintar(QPainter& p, const QRectF& area) const {
    // The rows are measured again on the painter's device, so the painter must be active and its
    // device must have the metrics used for the layout; otherwise the rows would not add up to the
    // height alto() gave.
    const QPaintDevice& d = *p.device();
    const std::vector<qreal> a = anchos(area.width());
    qreal y = area.top();
    for (int f = -1; f < int(m_filas.size()); ++f) {
        const qreal h = altoDeFila(f, a, d);
        pintarFila(p, f, a, QRectF(area.left(), y, area.width(), h));
        y += h;
    }
}

// Three rows give four pieces, the heading first; an empty table gives the heading alone. The
// pieces point back to this table, so it must outlive them, while each carries its own copy of the
// widths.
std::vector<Trozo> Tabla::partir(qreal ancho, const QPaintDevice& d) const {
    const std::vector<qreal> a = anchos(ancho);
    // Shared by all the rows instead of copied into each, so a page that starts at any row can
    // repeat it.
    auto encabezado = std::make_shared<Trozo>();
    encabezado->alto = altoDeFila(-1, a, d);
    encabezado->pintar = [this, a](QPainter& p, const QRectF& area) { pintarFila(p, -1, a, area); };
    encabezado->esEncabezado = true;

    std::vector<Trozo> trozos;
    trozos.reserve(m_filas.size() + 1);
    trozos.push_back(*encabezado);
    for (int f = 0; f < int(m_filas.size()); ++f) {
        Trozo t;
        t.alto = altoDeFila(f, a, d);
        t.pintar = [this, f, a](QPainter& p, const QRectF& area) { pintarFila(p, f, a, area); };
        // Ties the row to its heading, which is what lets the layout draw it again at the top of a
        // new page.
        t.encabezado = encabezado;
        trozos.push_back(std::move(t));
    }
    return trozos;
}

}  // namespace documentos
