/*
 * Measures and paints a chip without needing a widget.
 */
#include "screens/comun/pintar_chip.h"

#include "core/theme/medidas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

QSize tamanoDeChip(const QFontMetrics& m, const QString& texto) {
    return {m.horizontalAdvance(texto) + 2 * Espacio::s, m.height() + 2 * Espacio::xs};
}

// The painter keeps `tinta` as its pen afterwards; antialiasing and the font are the caller's to
// set beforehand.
void pintarChip(QPainter& p, const QRect& caja, qreal radio, const QColor& fondo, const QColor& tinta,
                const QString& texto) {
    QPainterPath forma;
    forma.addRoundedRect(QRectF(caja), radio, radio);
    p.fillPath(forma, fondo);
    p.setPen(tinta);
    p.drawText(caja, Qt::AlignCenter, texto);
}
