/*
 * Replaces the painting of a combo box with the frame, label, text and arrow of a form field,
 * while the choice and its list stay with QComboBox. What is painted depends on the current index,
 * the focus and the enabled state, so index and focus changes ask for a repaint.
 */
#include "core/widgets/campo_desplegable.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/material_icon.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr int kAnchoFlecha = 40;  // the arrow's room at the right, as a trailing control of a text field
constexpr int kLadoFlecha = 24;
constexpr int kMargenDeTexto = 2;  // a line edit's own margin: the chosen text lines up with a field's text
}  // namespace

CampoDesplegable::CampoDesplegable(const QString& etiqueta, QWidget* parent) : QComboBox(parent), m_etiqueta(etiqueta) {
    setAccessibleName(etiqueta);
    setFont(AppFonts::estilo(Texto::destacado));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QComboBox::currentIndexChanged, this, qOverload<>(&QWidget::update));
}

// The index is -1 while nothing is chosen; the label then rests inside the box unless there is
// focus.
bool CampoDesplegable::labelFloating() const { return currentIndex() >= 0 || hasFocus(); }

QSize CampoDesplegable::sizeHint() const {
    // The width still follows the items; the height is the frame's, with room above for the
    // floating label.
    return {QComboBox::sizeHint().width(), MarcoDeCampo::kMargenSuperior + MarcoDeCampo::kAltoCaja};
}

QSize CampoDesplegable::minimumSizeHint() const {
    return {QComboBox::minimumSizeHint().width(), MarcoDeCampo::kMargenSuperior + MarcoDeCampo::kAltoCaja};
}

void CampoDesplegable::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    // The base class handles the event first; the repaint then moves the label and redraws the
    // frame for the new focus state.
    update();
}

void CampoDesplegable::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    update();
}

void CampoDesplegable::paintEvent(QPaintEvent*) {
    const EstiloCampo& c = AppTheme::de(this).campo();
    const bool habilitado = isEnabled();
    const qreal derecha = width() - kAnchoFlecha;
    QPainter p(this);
    pintarMarcoDeCampo(p, *this, {m_etiqueta, labelFloating(), hasFocus(), false, derecha});

    const qreal x = MarcoDeCampo::kRellenoIzq + kMargenDeTexto;
    // The text area ends where the arrow's room begins, so a long item is elided instead of
    // running under the arrow.
    const QRectF caja(x, MarcoDeCampo::kMargenSuperior, derecha - x, MarcoDeCampo::kAltoCaja);
    if (currentIndex() >= 0) {
        p.setFont(font());
        p.setPen(habilitado ? c.texto : c.deshabilitado);
        p.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(font()).elidedText(currentText(), Qt::ElideRight, caja.width()));
    }
    const QColor tinta = habilitado ? c.etiqueta : c.deshabilitado;
    const QPixmap flecha = pixmapMaterial(QStringLiteral("arrow_drop_down"), tinta, kLadoFlecha, devicePixelRatioF());
    // For a width of 240 the arrow starts at 240 - 40 + 8 - 4 = 204 and ends at 228, 12 pixels
    // from the edge.
    p.drawPixmap(QPointF(width() - kAnchoFlecha + (kAnchoFlecha - kLadoFlecha) / 2.0 - 4,
                         MarcoDeCampo::kMargenSuperior + (MarcoDeCampo::kAltoCaja - kLadoFlecha) / 2.0),
                 flecha);
}
