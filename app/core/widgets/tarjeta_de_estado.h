#pragma once
// A rounded card tinted in the colour of a state: a fill and a one-pixel border, each a colour of the theme at
// an opacity, read when it paints, so the same card is right on a light and on a dark page; a border at opacity
// 0 is none, and the fill reaches the edge. What it holds is the
// page's own (a layout set on it); the card gives the tint.
//
//   using C = AppTheme::Color;
//   auto* caja = new TarjetaDeEstado({C::advertencia, 0.08}, {C::advertencia, 0.40}, Radio::tarjeta, this);
//   auto* col = new QVBoxLayout(caja);                  // icon, title, amount...
//   caja->setColor(C::exito);                           // fill and border keep their opacities
//
// A card that is also a button (it opens something) keeps its own base and paints the same look first:
//   void paintEvent(QPaintEvent*) override {
//       QPainter p(this);
//       TarjetaDeEstado::pintar(p, this, {C::superficie}, {C::borde}, Radio::panel);
//       ... the layer under the pointer
//   }
#include "core/theme/app_theme.h"

#include <QWidget>

class QPainter;

class TarjetaDeEstado : public QWidget {
    Q_OBJECT
public:
    using Tono = AppTheme::Tono;

    TarjetaDeEstado(Tono relleno, Tono borde, int radio, QWidget* parent = nullptr);

    // The colour of both, each at its own opacity.
    void setColor(AppTheme::Color color);
    void setRelleno(Tono relleno);
    void setBorde(Tono borde);

    AppTheme::Color color() const { return m_relleno.color; }
    // The fill and the border in the theme in force here.
    QColor relleno() const;
    QColor borde() const;

    // The card's look over the whole of `w`: the border inside its edge, antialiased.
    static void pintar(QPainter& p, const QWidget* w, Tono relleno, Tono borde, qreal radio);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tono m_relleno;
    Tono m_borde;
    int m_radio;
};
