#include "core/widgets/fitted_label.h"

#include <QFontMetricsF>
#include <QPainter>

FittedLabel::FittedLabel(const QString& texto, const QFont& fuente, const QColor& color, QWidget* parent)
    : QWidget(parent), m_texto(texto), m_color(color) {
    setFont(fuente);
    setAccessibleName(texto);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FittedLabel::setText(const QString& texto) {
    m_texto = texto;
    setAccessibleName(texto);
    updateGeometry();
    update();
}

void FittedLabel::setColor(const QColor& color) {
    m_color = color;
    update();
}

void FittedLabel::setAlignment(Qt::Alignment a) {
    m_alineacion = a;
    update();
}

QSizeF FittedLabel::tamanoNatural() const {
    const QFontMetricsF fm(font());
    return {fm.horizontalAdvance(m_texto), fm.height()};
}

qreal FittedLabel::escala() const {
    const QSizeF n = tamanoNatural();
    if (n.width() <= 0 || width() <= 0) return 1.0;
    return qMin<qreal>(1.0, width() / n.width());
}

QSize FittedLabel::sizeHint() const { return tamanoNatural().toSize() + QSize(1, 0); }

QSize FittedLabel::minimumSizeHint() const { return {0, qCeil(tamanoNatural().height())}; }

void FittedLabel::paintEvent(QPaintEvent*) {
    const QSizeF n = tamanoNatural();
    const qreal s = escala();
    const QSizeF w(n.width() * s, n.height() * s);
    qreal x = 0, y = 0;
    if (m_alineacion & Qt::AlignHCenter) x = (width() - w.width()) / 2.0;
    else if (m_alineacion & Qt::AlignRight) x = width() - w.width();
    if (m_alineacion & Qt::AlignVCenter) y = (height() - w.height()) / 2.0;
    else if (m_alineacion & Qt::AlignBottom) y = height() - w.height();

    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(x, y);
    p.scale(s, s);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(QRectF(QPointF(0, 0), n), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_texto);
}
