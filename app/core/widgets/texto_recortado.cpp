#include "core/widgets/texto_recortado.h"

#include <QFontMetrics>
#include <QPainter>

TextoRecortado::TextoRecortado(const QString& texto, const QFont& fuente, const QColor& color, QWidget* parent)
    : QWidget(parent), m_texto(texto), m_color(color) {
    setFont(fuente);
    setAccessibleName(texto);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextoRecortado::setText(const QString& texto) {
    if (texto == m_texto) return;
    m_texto = texto;
    setAccessibleName(texto);
    updateGeometry();
    update();
}

void TextoRecortado::setFuente(const QFont& fuente) {
    setFont(fuente);
    updateGeometry();
    update();
}

QString TextoRecortado::textoVisible() const {
    return QFontMetrics(font()).elidedText(m_texto, Qt::ElideRight, width());
}

QSize TextoRecortado::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_texto) + 1, fm.height()};
}

QSize TextoRecortado::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void TextoRecortado::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, textoVisible());
}
