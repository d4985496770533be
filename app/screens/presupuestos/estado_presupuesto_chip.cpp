/*
 * Turns a quote's state into a coloured label and draws it, either as a widget or through a
 * painter lent by a list row. The constructor copies the label and the tone, so a chip keeps no
 * link to its quote and has to be made again when the state changes. Measuring and painting share
 * one font choice, which keeps the size asked for in step with the text drawn.
 */
#include "screens/presupuestos/estado_presupuesto_chip.h"

#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"
#include "screens/comun/pintar_chip.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

using C = AppTheme::Color;

constexpr int kTextoChipCompacto = 12;
constexpr int kTextoChipNormal = 14;
constexpr int kPesoTextoChip = 600;
constexpr int kRellenoVerticalChip = 6;

// Padding of one side only; tamano() adds it twice, so a normal chip is 2 × 6 = 12 taller than its
// font.
QSize rellenoDeChip(bool compacto) {
    return compacto ? QSize(Espacio::s, Espacio::fino) : QSize(Espacio::m, kRellenoVerticalChip);
}

}  // namespace

EstadoPresupuestoChip::EstadoPresupuestoChip(const PresupuestoModel& presupuesto, bool compacto, QWidget* parent)
    : QWidget(parent), m_texto(presupuesto.etiquetaEstado()), m_tono(tonoDe(presupuesto)), m_compacto(compacto) {
    setObjectName(QStringLiteral("estadoPresupuesto"));
    setAccessibleName(m_texto);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AppTheme::Color EstadoPresupuestoChip::tonoDe(const PresupuestoModel& p) {
    if (p.estaConvertido() || p.aceptado()) return C::exito;
    if (p.estaAnulado() || p.rechazado()) return C::error;
    if (p.vencido) return C::advertencia;
    return C::seccionPresupuestos;
}

QColor EstadoPresupuestoChip::colorDe(const PresupuestoModel& presupuesto) {
    // Every state colour is the same on light and dark pages.
    return AppTheme::de(nullptr).color(tonoDe(presupuesto));
}

QFont EstadoPresupuestoChip::fuente(bool compacto) {
    return AppFonts::font(compacto ? kTextoChipCompacto : kTextoChipNormal, kPesoTextoChip);
}

QSize EstadoPresupuestoChip::tamano(const QString& texto, bool compacto) {
    const QFontMetrics m(fuente(compacto));
    const QSize r = rellenoDeChip(compacto);
    return {m.horizontalAdvance(texto) + 2 * r.width(), m.height() + 2 * r.height()};
}

void EstadoPresupuestoChip::pintar(QPainter& p, const QRect& caja, const QString& texto, const QColor& color,
                                   bool compacto) {
    // The painter may belong to a list row: without save and restore, the chip's font and
    // antialiasing would carry over to what the row draws next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor tinte = color;
    tinte.setAlphaF(kOpacidadFondo);
    p.setFont(fuente(compacto));
    // The radius is capped at half the height: a box 24 high gets 12 instead of 20, which keeps
    // the ends round.
    pintarChip(p, caja, qMin<qreal>(kRadio, caja.height() / 2.0), tinte, color, texto);
    p.restore();
}

QSize EstadoPresupuestoChip::sizeHint() const { return tamano(m_texto, m_compacto); }

void EstadoPresupuestoChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p, rect(), m_texto, AppTheme::color(this, m_tono), m_compacto);
}
