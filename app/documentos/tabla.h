#pragma once
// A table without vertical lines: a heading row on a tinted background and one row per record, optionally a
// line under every row. On paginated pages each row is one piece (a row never splits) and the heading is
// repeated at the top of every page the table continues on.
#include "documentos/bloque.h"

#include <QStringList>

#include <vector>

namespace documentos {

struct ColumnaTabla {
    QString titulo;
    Ancho ancho = Ancho::flex();  // fixed or flexible
    Qt::Alignment alineacion = Qt::AlignLeft;
};

struct EstiloTabla {
    Estilo encabezado;  // the heading texts
    QColor fondoEncabezado = Qt::transparent;
    Estilo celda;
    qreal relleno = 5;           // cell padding on every side
    qreal rellenoVertical = -1;  // the top and bottom padding when 0 or more (else `relleno`)
    qreal grosorLinea = 0;       // a line under every row, the heading's too (0: none)
    QColor colorLinea = Qt::transparent;
};

// The cells of one row, one block per column.
using CeldasDeFila = std::vector<BloquePtr>;

class Tabla : public Bloque {
public:
    // Each row holds one text per column, in the column's alignment and the style's fonts.
    Tabla(std::vector<ColumnaTabla> columnas, std::vector<QStringList> filas, EstiloTabla estilo);
    // Each cell a block of its own, the heading's too; of the style only the background, padding and lines count.
    Tabla(std::vector<Ancho> anchos, CeldasDeFila encabezado, std::vector<CeldasDeFila> filas, EstiloTabla estilo);

    qreal alto(qreal ancho, const QPaintDevice& dispositivo) const override;
    void pintar(QPainter& p, const QRectF& area) const override;
    std::vector<Trozo> partir(qreal ancho, const QPaintDevice& dispositivo) const override;

private:
    std::vector<qreal> anchos(qreal total) const;
    const CeldasDeFila& celdas(int fila) const { return fila < 0 ? m_encabezado : m_filas[size_t(fila)]; }
    qreal rellenoVertical() const {
        return m_estilo.rellenoVertical >= 0 ? m_estilo.rellenoVertical : m_estilo.relleno;
    }
    // Height of the heading (fila < 0) or of a row, and its painting.
    qreal altoDeFila(int fila, const std::vector<qreal>& anchos, const QPaintDevice& d) const;
    void pintarFila(QPainter& p, int fila, const std::vector<qreal>& anchos, const QRectF& area) const;

    std::vector<Ancho> m_anchos;
    CeldasDeFila m_encabezado;
    std::vector<CeldasDeFila> m_filas;
    EstiloTabla m_estilo;
};

}  // namespace documentos
