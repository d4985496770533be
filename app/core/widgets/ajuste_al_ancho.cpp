/*
 * Paints a subclass's content at one uniform scale: paintEvent takes the natural size, asks escala
 * for the factor, offsets by the alignment and hands over a painter in natural coordinates.
 */
#include "core/widgets/ajuste_al_ancho.h"

#include <QPainter>
#include <QtMath>

AjusteAlAncho::AjusteAlAncho(Limite limite, QPainter::RenderHints trazos, QWidget* parent)
    : QWidget(parent), m_limite(limite), m_trazos(trazos) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

qreal AjusteAlAncho::escala() const {
    const QSizeF n = tamanoNatural();
    // A missing width on either side counts as scale 1, which also avoids a division by zero.
    if (n.width() <= 0 || width() <= 0) return 1.0;
    if (m_limite == Limite::ancho) return qMin<qreal>(1.0, width() / n.width());
    if (height() <= 0) return 1.0;
    // Content of 200 x 50 in a widget of 100 x 40 gives min(0.5, 0.8) = 0.5.
    return qMin<qreal>(1.0, qMin(width() / n.width(), height() / n.height()));
}

QSize AjusteAlAncho::minimumSizeHint() const { return {0, qCeil(tamanoNatural().height())}; }

void AjusteAlAncho::setAlineacionDelContenido(Qt::Alignment a) {
    m_alineacion = a;
    update();
}

void AjusteAlAncho::paintEvent(QPaintEvent*) {
    const QSizeF n = tamanoNatural();
    const qreal s = escala();
    const QSizeF w(n.width() * s, n.height() * s);
    qreal x = 0, y = 0;
    if (m_alineacion & Qt::AlignHCenter)
        x = (width() - w.width()) / 2.0;
    else if (m_alineacion & Qt::AlignRight)
        x = width() - w.width();
    if (m_alineacion & Qt::AlignVCenter)
        y = (height() - w.height()) / 2.0;
    else if (m_alineacion & Qt::AlignBottom)
        y = height() - w.height();

    QPainter p(this);
    p.setRenderHints(m_trazos);
    // Moved before scaling, since x and y are in widget pixels.
    p.translate(x, y);
    p.scale(s, s);
    pintarNatural(p, n);
}
