/*
 * Paints a checkable button as a sliding switch, with its colour and knob position taken from
 * isChecked().
 */
#include "screens/pos/interruptor.h"

#include "core/theme/app_colors.h"

#include <QPainter>

Interruptor::Interruptor(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void Interruptor::paintEvent(QPaintEvent*) {
    using namespace AppColors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pista = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? color(primary) : color(border));
    p.drawRoundedRect(pista, pista.height() / 2, pista.height() / 2);
    // The knob keeps 2 pixels from the edges: at 44 by 24, d is 20 and x is 2 when off, 22 when
    // on.
    const qreal d = height() - 4;
    const qreal x = isChecked() ? width() - d - 2 : 2;
    p.setBrush(color(white));
    p.drawEllipse(QRectF(x, 2, d, d));
}
