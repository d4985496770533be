/*
 * Paints a round or pill-shaped button by hand and keeps it in a corner of a page. The shape is
 * fixed at creation, and sizeHint() and paintEvent() both branch on it. Once flotarSobre() has
 * been called, the button watches its parent's resize events and places itself again after each
 * one and whenever it is shown.
 */
#include "core/widgets/boton_flotante.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/material_icon.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kGlifoRedondo = 26;
constexpr int kGlifoExtendido = 24;
}  // namespace

BotonFlotante::BotonFlotante(QString icono, const QString& descripcion, QWidget* parent)
    : QPushButton(parent), m_icono(std::move(icono)) {
    setObjectName(QStringLiteral("agregar"));
    setToolTip(descripcion);
    setAccessibleName(descripcion);
    setFixedSize(kLado, kLado);
    setAttribute(Qt::WA_Hover);  // the colour follows the pointer
    setCursor(Qt::PointingHandCursor);
    AppTheme::aplicarRol(this, AppTheme::Rol::botonPintado);
}

BotonFlotante* BotonFlotante::extendido(QString icono, const QString& etiqueta, const char* nombre, QWidget* parent) {
    auto* boton = new BotonFlotante(std::move(icono), etiqueta, parent);
    boton->m_extendido = true;
    boton->setObjectName(QString::fromLatin1(nombre));
    // The label is now visible, so the tooltip goes; the accessible name set by the constructor
    // stays.
    boton->setToolTip(QString());
    boton->setText(etiqueta);
    boton->setFont(AppFonts::estilo(Texto::cuerpoFuerte));
    // Must come last: the hint depends on m_extendido, the text and the font set above.
    boton->setFixedSize(boton->sizeHint());
    return boton;
}

QSize BotonFlotante::sizeHint() const {
    if (!m_extendido) return {kLado, kLado};
    // Margin, glyph, gap, label and margin, in the order paintEvent() draws them; change both
    // together.
    return {Espacio::l + kGlifoExtendido + Espacio::s + fontMetrics().horizontalAdvance(text()) + Espacio::xl, kLado};
}

void BotonFlotante::flotarSobre(QWidget* pagina) {
    // Moving to another page drops the filter on the old one, whose resizes no longer matter.
    if (QWidget* antes = parentWidget(); m_flota && antes) antes->removeEventFilter(this);
    m_flota = true;
    // A change of parent hides the widget, so over a page already on screen it must be shown
    // again.
    setParent(pagina);
    pagina->installEventFilter(this);
    colocar();
}

bool BotonFlotante::eventFilter(QObject* objeto, QEvent* evento) {
    if (m_flota && objeto == parentWidget() && evento->type() == QEvent::Resize) colocar();
    return QPushButton::eventFilter(objeto, evento);
}

void BotonFlotante::showEvent(QShowEvent* e) {
    QPushButton::showEvent(e);
    if (m_flota) colocar();
}

// Needs a parent, which flotarSobre() has set by the time m_flota lets the other callers in.
void BotonFlotante::colocar() {
    const QWidget* pagina = parentWidget();
    const QSize s = sizeHint();
    setGeometry(pagina->width() - s.width() - Espacio::l, pagina->height() - s.height() - Espacio::l, s.width(),
                s.height());
    raise();
}

void BotonFlotante::paintEvent(QPaintEvent*) {
    using C = AppTheme::Color;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::color(this, underMouse() ? C::titulo : C::primario));
    // One pixel in on each side leaves room for the smoothed edge: the 56-pixel round button
    // paints a 54-pixel circle.
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor tinta = AppTheme::color(this, C::sobrePrimario);
    if (!m_extendido) {
        p.drawEllipse(caja);
        p.setFont(fuenteIconos(kGlifoRedondo));
        // The pen was off for the shape, and text drawn without a pen would not show.
        p.setPen(tinta);
        p.drawText(rect(), Qt::AlignCenter, textoIconoMaterial(m_icono));
        return;
    }
    p.drawRoundedRect(caja, Radio::panel, Radio::panel);
    p.setPen(tinta);
    p.setFont(fuenteIconos(kGlifoExtendido));
    const QRect glifo(Espacio::l, 0, kGlifoExtendido, height());
    p.drawText(glifo, Qt::AlignCenter, textoIconoMaterial(m_icono));
    p.setFont(font());
    p.drawText(rect().adjusted(glifo.x() + glifo.width() + Espacio::s, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}
