#include "core/widgets/interruptor.h"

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
    if (!isEnabled()) p.setOpacity(0.38);
    const QRectF pista = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    // Off: the muted text colour, so the track reads on a white card too.
    p.setBrush(isChecked() ? color(primary) : withOpacity(muted, 0.45));
    p.drawRoundedRect(pista, pista.height() / 2, pista.height() / 2);
    const qreal d = height() - 4;
    const qreal x = isChecked() ? width() - d - 2 : 2;
    // The thumb is taller than the track: an edge keeps it from melting into a white card, on or off.
    p.setPen(isChecked() ? QPen(color(primary), 1) : QPen(withOpacity(muted, 0.5), 1));
    p.setBrush(color(white));
    p.drawEllipse(QRectF(x + 0.5, 2.5, d - 1, d - 1));
}
