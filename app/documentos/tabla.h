#pragma once
// A table without grid lines: a heading row on a tinted background and one row per record. On paginated
// pages each row is one piece (a row never splits) and the heading is repeated at the top of every page the
// table continues on.
#include "documentos/bloque.h"

#include <QStringList>

#include <vector>

namespace documentos {

struct ColumnaTabla {
    QString titulo;
    Ancho ancho = Ancho::flex();        // fixed or flexible
    Qt::Alignment alineacion = Qt::AlignLeft;
};

struct EstiloTabla {
    Estilo encabezado;                  // the heading texts
    QColor fondoEncabezado = Qt::transparent;
    Estilo celda;
    qreal relleno = 5;                  // cell padding on every side
};

class Tabla : public Bloque {
public:
    // Each row holds one text per column.
    Tabla(std::vector<ColumnaTabla> columnas, std::vector<QStringList> filas, EstiloTabla estilo);

    qreal alto(qreal ancho, const QPaintDevice& dispositivo) const override;
    void pintar(QPainter& p, const QRectF& area) const override;
    std::vector<Trozo> partir(qreal ancho, const QPaintDevice& dispositivo) const override;

private:
    std::vector<qreal> anchos(qreal total) const;
    // Height of the heading (fila < 0) or of a row, and its painting.
    qreal altoDeFila(int fila, const std::vector<qreal>& anchos, const QPaintDevice& d) const;
    void pintarFila(QPainter& p, int fila, const std::vector<qreal>& anchos, const QRectF& area) const;

    std::vector<ColumnaTabla> m_columnas;
    std::vector<QStringList> m_filas;
    EstiloTabla m_estilo;
};

}  // namespace documentos
