/*
 * Paints a shortcut by hand over QAbstractButton, which supplies the clicks, the keyboard handling
 * and the pressed state. The label is kept as the button's own text, and a click runs the stored
 * action.
 */
#include "screens/home/acceso_seccion.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"

#include <QPainter>
#include <QPainterPath>

using C = AppTheme::Color;

namespace {
constexpr int kCuadro = 34;
constexpr int kIconoDeAcceso = 19;
constexpr int kRelleno = 14;
}  // namespace

AccesoSeccion::AccesoSeccion(const QString& icono, const QString& etiqueta, C color, std::function<void()> accion,
                             QWidget* parent)
    : QAbstractButton(parent), m_icono(icono), m_color(color), m_accion(std::move(accion)) {
    setObjectName(QStringLiteral("AccesoSeccion"));
    setText(etiqueta);
    setAccessibleName(etiqueta);
    setFont(AppFonts::estilo(Texto::cuerpoFuerte));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);  // repainted as the pointer comes and goes
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty action is allowed; calling an empty std::function would throw.
        if (m_accion) m_accion();
    });
}

QSize AccesoSeccion::sizeHint() const { return {200, kAlto}; }
// 14 + 34 + 14 = 62: room for the icon square and its padding, with the label squeezed out.
QSize AccesoSeccion::minimumSizeHint() const { return {kRelleno * 2 + kCuadro, kAlto}; }

void AccesoSeccion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tarjeta;
    // The half-pixel inset keeps the 1-pixel border whole: on a tile 200 wide its centre runs from
    // 0.5 to 199.5.
    tarjeta.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radio::tarjeta, Radio::tarjeta);
    p.fillPath(tarjeta, AppTheme::color(this, C::superficie));
    // Focus tints the card as the pointer does, so keyboard users see where they are; a press
    // doubles the tint.
    if (underMouse() || isDown() || hasFocus())
        p.fillPath(tarjeta, AppTheme::color(this, m_color, isDown() ? 0.10 : 0.05));
    p.setPen(QPen(AppTheme::color(this, C::borde), 1));
    p.drawPath(tarjeta);

    // At the height of 62 the square starts (62 - 34) / 2 = 14 from the top, the same as its left
    // padding.
    const QRectF cuadro(kRelleno, (height() - kCuadro) / 2.0, kCuadro, kCuadro);
    QPainterPath fondoIcono;
    fondoIcono.addRoundedRect(cuadro, 9, 9);
    p.fillPath(fondoIcono, AppTheme::color(this, m_color, 0.13));
    const QPixmap glifo = pixmapMaterial(m_icono, AppTheme::color(this, m_color), kIconoDeAcceso, devicePixelRatioF());
    p.drawPixmap(cuadro.topLeft() + QPointF((kCuadro - kIconoDeAcceso) / 2.0, (kCuadro - kIconoDeAcceso) / 2.0), glifo);

    const int x = kRelleno + kCuadro + 12;
    // The text starts at 14 + 34 + 12 = 60, which leaves 126 pixels on a tile 200 wide. Below 74
    // the subtraction turns negative, hence the floor of 0.
    const QRect texto(x, 0, std::max(0, width() - x - kRelleno), height());
    p.setFont(font());
    p.setPen(AppTheme::color(this, C::titulo));
    p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, texto.width()));
}
