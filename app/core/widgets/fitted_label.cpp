/*
 * Supplies AjusteAlAncho with the two things that depend on the text: its natural size and how to
 * draw it at that size. Both use the widget's own font, so measuring and drawing agree.
 */
#include "core/widgets/fitted_label.h"

#include <QFontMetricsF>
#include <QPainter>

FittedLabel::FittedLabel(const QString& texto, const QFont& fuente, const QColor& color, QWidget* parent)
    : AjusteAlAncho(Limite::ancho, QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, parent),
      m_texto(texto),
      m_color(color) {
    setFont(fuente);
    setAccessibleName(texto);
}

void FittedLabel::setText(const QString& texto) {
    m_texto = texto;
    setAccessibleName(texto);
    // The size hint depends on the text, so the parent layout has to ask again.
    updateGeometry();
    update();
}

void FittedLabel::setColor(const QColor& color) {
    m_color = color;
    update();
}

QSizeF FittedLabel::tamanoNatural() const {
    const QFontMetricsF fm(font());
    return {fm.horizontalAdvance(m_texto), fm.height()};
}

// `toSize` rounds to the nearest pixel, so 80.4 would become 80 and be too narrow; the extra pixel
// makes it 81.
QSize FittedLabel::sizeHint() const { return tamanoNatural().toSize() + QSize(1, 0); }

void FittedLabel::pintarNatural(QPainter& p, const QSizeF& natural) {
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(QRectF(QPointF(0, 0), natural), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_texto);
}
