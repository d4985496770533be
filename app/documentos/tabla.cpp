#include "documentos/tabla.h"

#include <QPainter>

#include <algorithm>
#include <memory>

namespace documentos {

Tabla::Tabla(std::vector<ColumnaTabla> columnas, std::vector<QStringList> filas, EstiloTabla estilo)
    : m_columnas(std::move(columnas)), m_filas(std::move(filas)), m_estilo(std::move(estilo)) {}

std::vector<qreal> Tabla::anchos(qreal total) const {
    std::vector<Ancho> anchos;
    for (const ColumnaTabla& c : m_columnas) anchos.push_back(c.ancho);
    return repartirAncho(anchos, std::vector<qreal>(anchos.size(), 0), total);
}

qreal Tabla::altoDeFila(int fila, const std::vector<qreal>& anchos, const QPaintDevice& d) const {
    const Estilo& e = fila < 0 ? m_estilo.encabezado : m_estilo.celda;
    const qreal r = m_estilo.relleno;
    qreal maximo = altoDeTexto(QString(), e.fuente, d, 0);
    for (size_t c = 0; c < m_columnas.size(); ++c) {
        const QString t = fila < 0 ? m_columnas[c].titulo : m_filas[size_t(fila)].value(int(c));
        maximo = std::max(maximo, altoDeTexto(t, e.fuente, d, std::max<qreal>(0, anchos[c] - 2 * r)));
    }
    return maximo + 2 * r;
}

void Tabla::pintarFila(QPainter& p, int fila, const std::vector<qreal>& anchos, const QRectF& area) const {
    const Estilo& e = fila < 0 ? m_estilo.encabezado : m_estilo.celda;
    if (fila < 0 && m_estilo.fondoEncabezado.alpha() > 0) p.fillRect(area, m_estilo.fondoEncabezado);
    const qreal r = m_estilo.relleno;
    qreal x = area.left();
    for (size_t c = 0; c < m_columnas.size(); ++c) {
        const QString t = fila < 0 ? m_columnas[c].titulo : m_filas[size_t(fila)].value(int(c));
        const QRectF celda(x + r, area.top() + r, std::max<qreal>(0, anchos[c] - 2 * r), area.height() - 2 * r);
        pintarTexto(p, celda, t, e, m_columnas[c].alineacion);
        x += anchos[c];
    }
}

qreal Tabla::alto(qreal ancho, const QPaintDevice& d) const {
    const std::vector<qreal> a = anchos(ancho);
    qreal total = altoDeFila(-1, a, d);
    for (int f = 0; f < int(m_filas.size()); ++f) total += altoDeFila(f, a, d);
    return total;
}

void Tabla::pintar(QPainter& p, const QRectF& area) const {
    const QPaintDevice& d = *p.device();
    const std::vector<qreal> a = anchos(area.width());
    qreal y = area.top();
    for (int f = -1; f < int(m_filas.size()); ++f) {
        const qreal h = altoDeFila(f, a, d);
        pintarFila(p, f, a, QRectF(area.left(), y, area.width(), h));
        y += h;
    }
}

std::vector<Trozo> Tabla::partir(qreal ancho, const QPaintDevice& d) const {
    const std::vector<qreal> a = anchos(ancho);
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
        t.encabezado = encabezado;
        trozos.push_back(std::move(t));
    }
    return trozos;
}

}  // namespace documentos
