/*
 * Paints a count over a bell and keeps it current. The constructor subscribes to the notices and
 * each value reaches mostrar, which stores the count and the urgency that paintEvent uses. The
 * timer and the return to the foreground merely invalidate the provider; the fresh notices then
 * arrive through that same subscription.
 */
#include "screens/comun/marco/notificaciones_boton.h"

#include "core/platform/app_lifecycle.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "screens/secciones.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using C = AppTheme::Color;

NotificacionesBoton::NotificacionesBoton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("NotificacionesBoton"));
    setIcon(iconoMaterial(QStringLiteral("notifications"), AppTheme::color(this, C::sobreColor)));
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Notificaciones"));
    connect(this, &QToolButton::clicked, this, &NotificacionesBoton::abrir);

    // Watching keeps the notices loaded; the previous value stays shown while they reload, none after a failure.
    m_ref.watch(notificacionesProvider, [this](const AsyncValue<NotificacionesModel>& v) {
        mostrar(v.hasError() ? NotificacionesModel{} : v.valueOr(NotificacionesModel{}));
    });
    m_reloj = m_ref.read(temporizadoresProvider).periodic(kIntervalo, [this] { recargar(); });
    connect(&m_ref.read(cicloDeVidaProvider), &AppLifecycle::resumed, this, &NotificacionesBoton::recargar);
}

QString NotificacionesBoton::textoDeInsignia(qint64 cantidad) {
    if (cantidad <= 0) return {};
    return cantidad >= 100 ? QStringLiteral("99+") : QString::number(cantidad);
}

QColor NotificacionesBoton::colorDeInsignia() const { return AppTheme::color(this, m_urgente ? C::error : C::accion); }

// The count is the total the model reports, not the length of its list, whereas the urgency looks
// only at the listed notices: an alert counted but not listed does not change the colour.
void NotificacionesBoton::mostrar(const NotificacionesModel& avisos) {
    m_cantidad = avisos.total;
    m_urgente =
        std::any_of(avisos.data.begin(), avisos.data.end(), [](const NotificacionModel& n) { return n.esAlerta(); });
    setToolTip(m_cantidad != 0 ? QStringLiteral("Notificaciones (%1)").arg(m_cantidad)
                               : QStringLiteral("Notificaciones"));
    update();
}

void NotificacionesBoton::recargar() { m_ref.invalidate(notificacionesProvider); }

// The leading :: selects the free function; the plain name would find this method and not compile.
void NotificacionesBoton::abrir() { ::abrir(this, Pantalla::notificaciones); }

QSize NotificacionesBoton::sizeHint() const { return QSize(40, 40); }

void NotificacionesBoton::paintEvent(QPaintEvent* e) {
    QToolButton::paintEvent(e);
    if (!insigniaVisible()) return;
    // The toolkit's badge: a pill at least 16 high over the bell's top right corner, white bold text.
    const QString texto = textoDeInsignia();
    constexpr int kPixelesInsignia = 11;  // smaller than the scale: the pill sits on the bell
    const QFont fuente = AppFonts::font(kPixelesInsignia, 700);
    const int alto = 16;
    // Never narrower than it is high: a digit 7 wide gives 15, raised to 16, a circle; a text 20
    // wide gives a pill of 28.
    const int ancho = std::max(alto, QFontMetrics(fuente).horizontalAdvance(texto) + 8);
    const QPoint esquina(width() / 2 + 12, height() / 2 - 12);  // the icon's top right corner
    QRect insignia(0, 0, ancho, alto);
    // Puts the left edge about 4 inside the icon's corner, so longer counts grow to the right. In
    // a button 40 wide the corner is at (32, 8) and a 16-wide badge is centred on (36, 12); it
    // would pass the last column, 39, so the next line pulls it back.
    insignia.moveCenter(QPoint(esquina.x() - 4 + ancho / 2, esquina.y() + 4));
    insignia.moveRight(std::min(insignia.right(), width() - 1));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colorDeInsignia());
    p.drawRoundedRect(insignia, alto / 2.0, alto / 2.0);
    p.setPen(AppTheme::color(this, C::sobreColor));
    p.setFont(fuente);
    p.drawText(insignia, Qt::AlignCenter, texto);
}
