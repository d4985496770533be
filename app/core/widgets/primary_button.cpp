/*
 * A push button that paints itself and runs a stored callback when clicked. setBusy drives the
 * waiting state: it disables the button, shows the child spinner and makes paintEvent leave the
 * label out, then restores the former enabled state. The focus handlers record how the focus
 * arrived, which decides whether paintEvent draws the ring.
 */
#include "core/widgets/primary_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/spinner.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace {
constexpr int kAlto = 48;
constexpr qreal kRadio = Radio::control;
}  // namespace

PrimaryButton::PrimaryButton(const QString& label, std::function<void()> onPressed, bool busy, QWidget* parent)
    : QPushButton(label, parent), m_accion(std::move(onPressed)), m_alto(kAlto) {
    setFont(AppFonts::estilo(Texto::cuerpoFuerte));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kAlto);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    m_spinner = new Spinner(20, AppColors::color(AppColors::white), 2.0, this);
    m_spinner->hide();
    connect(this, &QPushButton::clicked, this, &PrimaryButton::alPresionar);
    // Comes after the spinner exists, since setBusy shows it. With `busy` false this changes
    // nothing, as m_ocupado already starts false.
    setBusy(busy);
}

void PrimaryButton::setAlto(int alto) {
    m_alto = alto;
    setFixedHeight(alto);
    updateGeometry();
}

void PrimaryButton::setBusy(bool busy) {
    // A repeated setBusy(true) must stop here: it would otherwise store the disabled state as the
    // one to restore, and the button would stay disabled.
    if (busy == m_ocupado) return;
    m_ocupado = busy;
    if (busy) {
        m_habilitadoAntes = isEnabled();
        setEnabled(false);
    } else {
        setEnabled(m_habilitadoAntes);
    }
    m_spinner->setVisible(busy);
    setAccessibleDescription(busy ? QStringLiteral("Cargando") : QString());
    update();
}

void PrimaryButton::alPresionar() {
    if (m_ocupado || !isEnabled()) return;
    // The callback may be empty; a press then does nothing more.
    if (m_accion) m_accion();
}

QSize PrimaryButton::sizeHint() const {
    const int texto = fontMetrics().horizontalAdvance(text());
    // Leaves 24 on each side of the label: a text 100 wide asks for 148, and short ones get at
    // least 64.
    return {qMax(64, texto + 48), m_alto};
}

QSize PrimaryButton::minimumSizeHint() const { return {64, m_alto}; }

void PrimaryButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    const QSize s = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void PrimaryButton::focusInEvent(QFocusEvent* e) {
    // A mouse click or a setFocus with another reason leaves the ring off.
    m_focoTeclado = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    QPushButton::focusInEvent(e);
}

void PrimaryButton::focusOutEvent(QFocusEvent* e) {
    m_focoTeclado = false;
    QPushButton::focusOutEvent(e);
}

void PrimaryButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    QPainterPath forma;
    forma.addRoundedRect(r, kRadio, kRadio);

    const bool habilitado = isEnabled();
    // Disabled, which includes busy, is the same shape at 60 % opacity.
    p.fillPath(forma,
               habilitado ? AppColors::color(AppColors::primary) : AppColors::withOpacity(AppColors::primary, 0.6));
    if (habilitado) {
        // Hover and pressed layers of white, like the toolkit's raised buttons.
        if (isDown())
            p.fillPath(forma, AppColors::withOpacity(AppColors::white, 0.12));
        else if (underMouse())
            p.fillPath(forma, AppColors::withOpacity(AppColors::white, 0.08));
    }
    if (m_focoTeclado && hasFocus() && habilitado) {
        p.setPen(QPen(AppColors::withOpacity(AppColors::white, 0.7), 2));
        // Drawn 3 inside the edge so that the 2 wide pen isn't clipped; the radius shrinks to
        // follow the outer corner.
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), kRadio - 2, kRadio - 2);
    }
    if (m_ocupado) return;  // the spinner shows instead of the label

    p.setPen(AppColors::color(AppColors::white));
    p.setFont(font());
    // Elides only when the text is wider than the button less 12 on each side.
    const QString texto = fontMetrics().elidedText(text(), Qt::ElideRight, width() - 24);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texto);
}
