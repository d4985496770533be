/*
 * Paints its own outlined button and runs a replaceable action on a click. The action decides the
 * enabled state: setting one enables the button, setting none disables it, and paintEvent picks
 * its opacities from that state. The size hint and the painting measure the same text with the
 * same constants, so a change to one has to reach the other.
 */
#include "screens/login/login_google_button.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

using C = AppTheme::Color;

namespace {

const QString kTexto = QStringLiteral("Continuar con Google");
constexpr int kLadoDeLaG = 20;
constexpr int kSeparacion = 10;

// A stylised G in a `lado` square: an open ring with its bar pointing to the centre.
void pintarG(QPainter& p, const QRectF& caja, const QColor& color) {
    const qreal lado = caja.width();
    // For a side of 20 the stroke is 4 thick; the ring moves in by 2, half of that, so that the
    // stroke's outer edge meets the box instead of spilling over it.
    const qreal trazo = lado * 0.2;
    const QRectF anillo = caja.adjusted(trazo / 2, trazo / 2, -trazo / 2, -trazo / 2);
    QPen pen(color, trazo, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt's angles are counter-clockwise from three o'clock, in 1/16 degree: the ring is open on the upper right.
    p.drawArc(anillo, 0 * 16, -315 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal c = caja.center().y();
    p.drawRect(QRectF(caja.center().x(), c - trazo / 2, caja.right() - caja.center().x(), trazo));
}

}  // namespace

LoginGoogleButton::LoginGoogleButton(std::function<void()> onPressed, QWidget* parent) : QPushButton(kTexto, parent) {
    setObjectName(QStringLiteral("LoginGoogleButton"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kAlto);
    setFont(AppFonts::estilo(Texto::lecturaFuerte));
    // Painted here: no button rule of the theme applies.
    AppTheme::aplicarRol(this, AppTheme::Rol::botonPintado);
    // The slot looks m_accion up at each click, so setOnPressed can swap the action without
    // connecting again.
    connect(this, &QPushButton::clicked, this, [this] {
        if (isEnabled() && m_accion) m_accion();
    });
    setOnPressed(std::move(onPressed));
}

void LoginGoogleButton::setOnPressed(std::function<void()> onPressed) {
    m_accion = std::move(onPressed);
    setEnabled(static_cast<bool>(m_accion));
    update();
}

QSize LoginGoogleButton::sizeHint() const {
    // The centred painting splits the 48: at this width 24 stay free on each side.
    return {fontMetrics().horizontalAdvance(kTexto) + kLadoDeLaG + kSeparacion + 48, kAlto};
}

QSize LoginGoogleButton::minimumSizeHint() const { return {64, kAlto}; }

void LoginGoogleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool habilitado = isEnabled();
    const qreal opacidad = habilitado ? 1.0 : 0.38;
    // Half a pixel in, the border's 1-pixel pen covers whole pixels and stays inside the widget.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (habilitado && (isDown() || underMouse())) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(this, C::titulo, isDown() ? 0.12 : 0.06));
        p.drawRoundedRect(caja, Radio::control, Radio::control);
    }
    p.setPen(QPen(AppTheme::color(this, C::textoSecundario, 0.5 * opacidad), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(caja, Radio::control, Radio::control);
    if (hasFocus()) {
        p.setPen(QPen(AppTheme::color(this, C::textoSecundario, 0.9), 2));
        p.drawRoundedRect(caja.adjusted(1, 1, -1, -1), 9, 9);
    }

    const QColor blanco = AppTheme::color(this, C::titulo, opacidad);
    const int anchoTexto = fontMetrics().horizontalAdvance(kTexto);
    const qreal total = kLadoDeLaG + kSeparacion + anchoTexto;
    // G, gap and text are centred as one block: a width of 320 and a text of 150 give a total of
    // 180, so the G starts at 70 and the text at 100.
    const qreal x = (width() - total) / 2.0;
    pintarG(p, QRectF(x, (height() - kLadoDeLaG) / 2.0, kLadoDeLaG, kLadoDeLaG), blanco);
    p.setPen(blanco);
    p.setFont(font());
    p.drawText(QRectF(x + kLadoDeLaG + kSeparacion, 0, anchoTexto + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
               kTexto);
}
