/*
 * Draws one line of text, cut with an ellipsis to the width the widget has now. Size hints,
 * accessible name and painting all start from textoMedido, which bounds the length first;
 * textoVisible then elides that at each call, so a resize leaves nothing stale.
 */
#include "core/widgets/texto_recortado.h"

#include <QFontMetrics>
#include <QPainter>

TextoRecortado::TextoRecortado(const QString& texto, const QFont& fuente, const QColor& color, QWidget* parent)
    : QWidget(parent), m_texto(texto), m_color(color) {
    setFont(fuente);
    setAccessibleName(textoMedido());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextoRecortado::setText(const QString& texto) {
    if (texto == m_texto) return;
    m_texto = texto;
    setAccessibleName(textoMedido());
    updateGeometry();
    update();
}

void TextoRecortado::setFuente(const QFont& fuente) {
    setFont(fuente);
    updateGeometry();
    update();
}

QString TextoRecortado::textoMedido() const {
    if (m_texto.size() <= kLargoMedido) return m_texto;
    qsizetype largo = kLargoMedido;
    // With a high surrogate at index 3999 the cut keeps 3999 units, and the pair is dropped whole.
    if (m_texto.at(largo - 1).isHighSurrogate()) --largo;  // never half of a character
    return m_texto.first(largo) + QChar(0x2026);
}

QString TextoRecortado::textoVisible() const {
    return QFontMetrics(font()).elidedText(textoMedido(), Qt::ElideRight, width());
}

QSize TextoRecortado::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(textoMedido()) + 1, fm.height()};
}

// Zero width lets a layout squeeze the line freely; only the height is firm.
QSize TextoRecortado::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void TextoRecortado::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, textoVisible());
}
