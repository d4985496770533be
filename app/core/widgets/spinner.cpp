#include "core/widgets/spinner.h"

#include "core/theme/app_theme.h"

#include <QAbstractAnimation>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kMsPorVuelta = 1400;  // rotation of the whole arc
constexpr int kMsPorCiclo = 1333;   // the arc grows and shrinks once
constexpr qreal kArcoMin = 12.0;
constexpr qreal kArcoMax = 270.0;
}  // namespace

// An animation without end: its current time is how long the arc has turned.
class Spinner::Giro : public QAbstractAnimation {
public:
    explicit Giro(Spinner* spinner) : QAbstractAnimation(spinner), m_spinner(spinner) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_spinner->update(); }

private:
    Spinner* m_spinner;
};

Spinner::Spinner(int diametro, QWidget* parent) : Spinner(diametro, {}, 4.0, parent) {}

Spinner::Spinner(int diametro, const QColor& color, qreal trazo, QWidget* parent)
    : QWidget(parent), m_diametro(diametro), m_color(color), m_trazo(trazo) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Cargando"));
    m_giro = new Giro(this);
}

bool Spinner::animando() const { return m_giro->state() == QAbstractAnimation::Running; }

QColor Spinner::color() const { return m_color.isValid() ? m_color : AppTheme::de(this).primario(); }

void Spinner::setColor(const QColor& color) {
    m_color = color;
    update();
}

void Spinner::setTrazo(qreal ancho) {
    m_trazo = ancho;
    update();
}

void Spinner::setDiametro(int diametro) {
    m_diametro = diametro;
    updateGeometry();
    update();
}

QSize Spinner::sizeHint() const { return {m_diametro, m_diametro}; }
QSize Spinner::minimumSizeHint() const { return sizeHint(); }

void Spinner::showEvent(QShowEvent*) { m_giro->start(); }
void Spinner::hideEvent(QHideEvent*) { m_giro->stop(); }

void Spinner::paintEvent(QPaintEvent*) {
    // Starts a third into the cycle, so the first frame already shows a long arc.
    const qreal t = qreal(m_giro->currentTime()) + kMsPorCiclo / 3.0;
    const qreal rotacion = std::fmod(t, kMsPorVuelta) / kMsPorVuelta * 360.0;
    const qreal fase = std::fmod(t, kMsPorCiclo) / kMsPorCiclo;    // 0..1
    const qreal crecer = 0.5 - 0.5 * std::cos(fase * 2.0 * M_PI);  // 0..1..0
    const qreal arco = kArcoMin + (kArcoMax - kArcoMin) * crecer;
    // The tail follows the head during the shrinking half, so the arc keeps moving forward.
    const qreal inicio = rotacion + (fase > 0.5 ? (kArcoMax - arco) : 0.0);

    const qreal lado = qMin(width(), height());
    const qreal d = qMin<qreal>(lado, m_diametro) - m_trazo;
    QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), m_trazo, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    // Qt counts angles counter-clockwise from three o'clock, in sixteenths of a degree.
    p.drawArc(r, int((90.0 - inicio) * 16.0), int(-arco * 16.0));
}
