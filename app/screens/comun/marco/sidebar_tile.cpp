/*
 * Draws a menu row by hand on top of QAbstractButton, which supplies the clicks, the keyboard and
 * the focus. Selection, colour and action are set at construction and do not change; paintEvent
 * picks background and colours from them and advances one x from the accent bar to the icon and
 * the label.
 */
#include "screens/comun/marco/sidebar_tile.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"

#include <QPainter>
#include <QPainterPath>

using C = AppTheme::Color;

namespace {
constexpr int kAlto = 44;
constexpr int kIconoMenu = 21;
}  // namespace

SidebarTile::SidebarTile(const QString& icono, const QString& etiqueta, C color, bool seleccionada,
                         std::function<void()> accion, QWidget* parent)
    : QAbstractButton(parent),
      m_icono(icono),
      m_color(color),
      m_seleccionada(seleccionada),
      m_accion(std::move(accion)) {
    setObjectName(QStringLiteral("filaDeMenu"));
    setText(etiqueta);
    setAccessibleName(etiqueta);
    setFont(AppFonts::estilo(seleccionada ? Texto::cuerpoFuerte : Texto::cuerpo));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The selected row keeps the ordinary pointer, since pressing it leads nowhere.
    if (!seleccionada) setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);  // repainted as the pointer comes and goes
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_accion) m_accion();
    });
}

QSize SidebarTile::sizeHint() const { return {200, kAlto}; }

void SidebarTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF fondo = QRectF(rect());
    if (m_seleccionada || underMouse() || hasFocus()) {
        QPainterPath forma;
        forma.addRoundedRect(fondo, Radio::control, Radio::control);
        // Selection outranks hover and focus: a selected row under the pointer keeps the stronger
        // 0.09 tint.
        p.fillPath(forma, AppTheme::color(this, C::primario, m_seleccionada ? 0.09 : 0.05));
    }
    int x = 8;
    if (m_seleccionada) p.fillRect(QRectF(x, (height() - 20) / 2.0, 3, 20), AppTheme::color(this, m_color));
    // Advances past the bar even when it is not drawn, so icons and labels line up in all rows:
    // the icon starts at 23 and the label at 58.
    x += 3 + 12;
    const QColor colorIcono =
        m_seleccionada ? AppTheme::color(this, m_color) : AppTheme::color(this, C::textoSecundario);
    const QPixmap glifo = pixmapMaterial(m_icono, colorIcono, kIconoMenu, devicePixelRatioF());
    p.drawPixmap(QPointF(x, (height() - kIconoMenu) / 2.0), glifo);
    x += kIconoMenu + 14;
    p.setFont(font());
    p.setPen(AppTheme::color(this, C::titulo));
    // Leaves 8 free at the right: a row 200 wide has 134 for the label, and a longer one ends in
    // an ellipsis.
    const QRect texto(x, 0, width() - x - 8, height());
    p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, texto.width()));
}
