#include "core/widgets/boton_flotante.h"

#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"

#include <QPainter>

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

void BotonFlotante::paintEvent(QPaintEvent*) {
    using C = AppTheme::Color;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::color(this, underMouse() ? C::titulo : C::primario));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    p.setFont(fuenteIconos(26));
    p.setPen(AppTheme::color(this, C::sobreColor));
    p.drawText(rect(), Qt::AlignCenter, textoIconoMaterial(m_icono));
}
