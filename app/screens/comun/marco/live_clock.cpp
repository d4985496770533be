/*
 * Keeps the date and the time as finished texts and repaints when one of them changes. tomarHora
 * reads the clock in UTC, the static functions turn the instant into Argentine text, and
 * paintEvent draws what is stored. The constructor calls it once so that there are texts before
 * the first show; afterwards a one-second timer, started by showEvent, drives it.
 */
#include "screens/comun/marco/live_clock.h"

#include "core/formato/fechas.h"
#include "providers/base/plataforma_providers.h"

#include <QFontMetrics>
#include <QPainter>

#include <chrono>

namespace {

// Indexed with dayOfWeek() - 1, as Qt counts from Monday 1 to Sunday 7, so the order is fixed.
const char16_t* const kDias[] = {u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes", u"Sábado", u"Domingo"};

QString dosCifras(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// m_ref is declared before m_reloj in the class, so it is ready when this initialiser reads from
// it.
LiveClock::LiveClock(const QFont& fuente, const QColor& color, QWidget* parent)
    : QWidget(parent), m_reloj(&m_ref.read(relojProvider)), m_color(color) {
    setFont(fuente);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tomarHora();
}

QString LiveClock::lineaDeFecha(const QDateTime& instante) {
    const QDate d = horaArgentina(instante).date();
    if (!d.isValid()) return {};
    return QString::fromUtf16(kDias[d.dayOfWeek() - 1]) + QStringLiteral(", ") + fechaCorta(d);
}

QString LiveClock::lineaDeHora(const QDateTime& instante) {
    const QTime t = horaArgentina(instante).time();
    if (!t.isValid()) return {};
    return dosCifras(t.hour()) + QLatin1Char(':') + dosCifras(t.minute()) + QLatin1Char(':') + dosCifras(t.second());
}

void LiveClock::setFuente(const QFont& fuente) {
    setFont(fuente);
    updateGeometry();
    update();
}

void LiveClock::showEvent(QShowEvent*) {
    // The timer starts when the clock is first shown and lives as long as the clock.
    if (m_tic.holds()) return;
    // Time may have passed since the constructor, and the first tick is still a second away.
    tomarHora();
    using namespace std::chrono_literals;
    m_tic = m_ref.read(temporizadoresProvider).periodic(1s, [this] { tomarHora(); });
}

void LiveClock::tomarHora() {
    const QDateTime ahora = m_reloj->nowUtc();
    const QString fecha = lineaDeFecha(ahora), hora = lineaDeHora(ahora);
    if (fecha == m_fecha && hora == m_hora) return;
    const bool otroDia = fecha != m_fecha;
    m_fecha = fecha;
    m_hora = hora;
    // The time line plays no part in sizeHint, so a new date is the one change that can alter the
    // width.
    if (otroDia) updateGeometry();
    update();
}

QSize LiveClock::sizeHint() const {
    const QFontMetrics fm(font());
    // Wide enough for the longest weekday, so that the row does not move at midnight.
    const int fecha = fm.horizontalAdvance(QStringLiteral("Miércoles, 00/00/0000"));
    return {qMax(fecha, fm.horizontalAdvance(m_fecha)) + 1, 2 * fm.height()};
}

void LiveClock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    p.setFont(font());
    const int alto = QFontMetrics(font()).height();
    // Centres the pair of lines: with a height of 40 and lines of 15, the first starts at 5 and
    // the second at 20.
    const int y = (height() - 2 * alto) / 2;
    p.drawText(QRect(0, y, width(), alto), Qt::AlignRight | Qt::AlignVCenter, m_fecha);
    p.drawText(QRect(0, y + alto, width(), alto), Qt::AlignRight | Qt::AlignVCenter, m_hora);
}
