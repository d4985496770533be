/*
 * Paints a rounded card whose fill and border are kept as theme tones and turned into actual
 * colours at each paint, so no resolved colour is ever stored. The setters change a tone and ask
 * for a repaint; paintEvent passes the current tones to the static pintar, which another widget
 * can call with its own.
 */
#include "core/widgets/tarjeta_de_estado.h"

#include <QPainter>

TarjetaDeEstado::TarjetaDeEstado(Tono relleno, Tono borde, int radio, QWidget* parent)
    : QWidget(parent), m_relleno(relleno), m_borde(borde), m_radio(radio) {}

void TarjetaDeEstado::setColor(AppTheme::Color color) {
    m_relleno.color = color;
    m_borde.color = color;
    update();
}

void TarjetaDeEstado::setRelleno(Tono relleno) {
    m_relleno = relleno;
    update();
}

void TarjetaDeEstado::setBorde(Tono borde) {
    m_borde = borde;
    update();
}

QColor TarjetaDeEstado::relleno() const { return AppTheme::color(this, m_relleno); }
QColor TarjetaDeEstado::borde() const { return AppTheme::color(this, m_borde); }

void TarjetaDeEstado::pintar(QPainter& p, const QWidget* w, Tono relleno, Tono borde, qreal radio) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(AppTheme::color(w, relleno));
    if (borde.opacidad <= 0) {  // no border: the fill reaches the edge
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(w->rect()), radio, radio);
        return;
    }
    p.setPen(QPen(AppTheme::color(w, borde), 1));
    // A one-unit pen straddles its path, so the path moves in by half: a 100 x 40 widget strokes a
    // 99 x 39 rectangle.
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
}

void TarjetaDeEstado::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p, this, m_relleno, m_borde, m_radio);
}
