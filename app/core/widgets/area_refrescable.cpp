/*
 * Runs a refresh action on a pull, on F5 or on a direct call, and shows its progress in a disc
 * over the content. While the area is shown, an application-wide event filter follows press, move
 * and release; the distance goes through setTiron to the disc, and a long enough pull ends in
 * refrescar. m_refrescando is set there and cleared by terminarRefresco once the task ends or
 * fails. colocarIndicador derives the disc's place and visibility from that flag and m_tiron.
 */
#include "core/widgets/area_refrescable.h"

#include "core/async/lanzar.h"
#include "core/theme/app_theme.h"
#include "core/widgets/spinner.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

namespace {
constexpr int kDiametro = 40;
constexpr int kReposo = 16;  // distance from the top while the refresh runs
}  // namespace

// A white disc: while pulled, an arc that closes as the pull nears the point that refreshes; while the
// refresh runs, a spinner.
class IndicadorDeRefresco : public QWidget {
public:
    explicit IndicadorDeRefresco(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("indicadorDeRefresco"));
        // The disc lies over the content; presses on it must reach the widget below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kDiametro, kDiametro);
        m_spinner = new Spinner(22, AppTheme::color(this, AppTheme::Color::primario), 2.5, this);
        m_spinner->move((kDiametro - m_spinner->sizeHint().width()) / 2,
                        (kDiametro - m_spinner->sizeHint().height()) / 2);
        m_spinner->hide();
        hide();
    }

    void setAvance(qreal avance) {
        // A pull may go past the refresh point: 96 / 64 = 1.5 is held at 1.
        m_avance = std::clamp(avance, 0.0, 1.0);
        update();
    }
    void setGirando(bool girando) {
        m_spinner->setVisible(girando);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disco = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(AppTheme::color(this, AppTheme::Color::borde), 1));
        p.setBrush(AppTheme::color(this, AppTheme::Color::superficie));
        p.drawEllipse(disco);
        // The spinner is a child and paints itself; the arc would show behind it.
        if (m_spinner->isVisible()) return;
        QPen trazo(AppTheme::color(this, AppTheme::Color::primario, m_avance >= 1.0 ? 1.0 : 0.6), 2.5);
        trazo.setCapStyle(Qt::RoundCap);
        p.setPen(trazo);
        p.setBrush(Qt::NoBrush);
        const QRectF arco = disco.adjusted(9, 9, -9, -9);
        // Angles are in sixteenths of a degree, from the top and clockwise because the span is
        // negative. Half the pull draws 150 degrees; a full one draws 300, leaving the circle
        // open.
        p.drawArc(arco, 90 * 16, -int(m_avance * 300 * 16));
    }

private:
    Spinner* m_spinner;
    qreal m_avance = 0;
};

AreaRefrescable::AreaRefrescable(Accion accion, QWidget* parent)
    : QScrollArea(parent), m_accion(std::move(accion)), m_indicador(new IndicadorDeRefresco(this)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 acts only while the focus is in this area or its content.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &AreaRefrescable::refrescar);
}

void AreaRefrescable::setContenido(QWidget* contenido) {
    setWidget(contenido);
    m_indicador->raise();
}

QWidget* AreaRefrescable::indicador() const { return m_indicador; }

void AreaRefrescable::refrescar() {
    if (m_refrescando || !m_accion) return;
    // Set before the action is called, so a request made from inside it is already dropped.
    m_refrescando = true;
    m_indicador->setGirando(true);
    colocarIndicador();
    // The area and the task are passed as parameters, which live in the coroutine's frame;
    // captures would die with the lambda. The QPointer turns null if the area is destroyed while
    // the task runs.
    lanzar(
        [](QPointer<AreaRefrescable> area, QCoro::Task<void> tarea) -> QCoro::Task<void> {
            try {
                co_await std::move(tarea);
            } catch (...) {
                // A failure also frees the area for the next refresh, then travels on to lanzar.
                if (area) area->terminarRefresco();
                throw;
            }
            if (area) area->terminarRefresco();
        }(QPointer<AreaRefrescable>(this), m_accion()),
        QStringLiteral("AreaRefrescable"));
}

void AreaRefrescable::terminarRefresco() {
    m_refrescando = false;
    m_indicador->setGirando(false);
    colocarIndicador();
    emit refrescoTerminado();
}

// Testing against the viewport leaves out the area's own scroll bars, so dragging one is not a
// pull.
bool AreaRefrescable::dentroDelArea(const QObject* objeto) const {
    const auto* w = qobject_cast<const QWidget*>(objeto);
    return w && (w == viewport() || viewport()->isAncestorOf(w));
}

// The area, and any scrolled view of its content that holds the pressed widget (a list), shows its top.
bool AreaRefrescable::enLoAlto(const QObject* objeto) const {
    if (verticalScrollBar()->value() != verticalScrollBar()->minimum()) return false;
    for (const auto* w = qobject_cast<const QWidget*>(objeto); w && w != this; w = w->parentWidget()) {
        const auto* vista = qobject_cast<const QAbstractScrollArea*>(w);
        if (vista && vista->verticalScrollBar()->value() != vista->verticalScrollBar()->minimum()) return false;
    }
    return true;
}

// Watches the application's mouse events (only while shown): a press on a control of the content goes to
// that control, and the area sees it here. Nothing is consumed.
bool AreaRefrescable::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        const auto* me = static_cast<QMouseEvent*>(evento);
        // A press travels up from the control to its parents: only its first delivery starts a pull.
        if (m_presionado || me->button() != Qt::LeftButton || !dentroDelArea(objeto)) break;
        if (!enLoAlto(objeto)) break;
        m_presionado = true;
        // Global, because the events may arrive through different widgets, each with its own
        // coordinates.
        m_inicioY = me->globalPosition().y();
        break;
    }
    case QEvent::MouseMove: {
        if (!m_presionado) break;
        const auto* me = static_cast<QMouseEvent*>(evento);
        // The button went up without its release being seen here: the pull is dropped and nothing
        // refreshes.
        if (!(me->buttons() & Qt::LeftButton)) {
            m_presionado = false;
            setTiron(0);
            break;
        }
        // A drag of 130 gives 65, enough to refresh; 250 gives 125, held at 96; an upward drag
        // gives 0.
        setTiron(std::clamp(int((me->globalPosition().y() - m_inicioY) / 2), 0, kTironMaximo));
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(evento);
        if (!m_presionado || me->button() != Qt::LeftButton) break;
        m_presionado = false;
        // Read before setTiron(0) clears the distance.
        const bool basta = m_tiron >= kTironParaRefrescar;
        setTiron(0);
        if (basta) refrescar();
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(objeto, evento);
}

void AreaRefrescable::setTiron(int tiron) {
    if (tiron == m_tiron) return;
    m_tiron = tiron;
    m_indicador->setAvance(qreal(tiron) / kTironParaRefrescar);
    colocarIndicador();
}

void AreaRefrescable::colocarIndicador() {
    const bool visible = m_refrescando || m_tiron > 0;
    // While pulled, the disc comes down from above the top edge; while refreshing, it rests below it.
    const int y = m_refrescando ? kReposo : m_tiron - kDiametro;
    // A pull of 10 puts the disc at -30, with its lowest 10 pixels showing; at 64 it is at 24.
    // When the refresh starts it settles at 16.
    m_indicador->move((width() - kDiametro) / 2, std::max(y, m_refrescando ? kReposo : -kDiametro));
    m_indicador->setVisible(visible);
    if (visible) m_indicador->raise();
}

void AreaRefrescable::showEvent(QShowEvent* e) {
    QScrollArea::showEvent(e);
    qApp->installEventFilter(this);
}

void AreaRefrescable::hideEvent(QHideEvent* e) {
    qApp->removeEventFilter(this);
    // Hiding cancels the pull without refreshing, since the filter will not see its release. A
    // refresh already running goes on.
    m_presionado = false;
    setTiron(0);
    QScrollArea::hideEvent(e);
}

void AreaRefrescable::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // Keeps the disc centred when the width changes.
    colocarIndicador();
}
