/*
 * Puts a frameless QLineEdit inside a painted field: the edit keeps the text, the cursor and the
 * focus, while paintEvent draws the box, label, prefix and error lines around it. ubicar sets the
 * geometry of the edit and of the trailing control, and paintEvent reads those geometries back to
 * know where the label and prefix end. The error text is wrapped by lineasError for both the
 * height and the painting, so the two agree at a given width. Focus and text changes in the edit
 * repaint the field, because they decide whether the label floats.
 */
#include "core/widgets/app_text_field.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
// The margin, box height and left padding have the same values as the constants of MarcoDeCampo,
// whose box height is the default for altoCaja; change them together.
constexpr qreal kMargenSuperior = 8.0;  // room for the upper half of the floating label
constexpr qreal kAltoCaja = 56.0;
constexpr qreal kRellenoIzq = 16.0;
constexpr qreal kRellenoDer = 16.0;
// With the gap of 4 added, a floating label starts at 12 + 4 = 16, in line with the text at
// kRellenoIzq.
constexpr qreal kXEtiquetaFlotante = 12.0;
constexpr qreal kHuecoEtiqueta = 4.0;
constexpr qreal kSeparacionError = 4.0;
constexpr int kMaxLineasError = 3;
constexpr qreal kRadioPlano = 4.0;  // error and disabled outline

QFont fuenteEntrada() { return AppFonts::estilo(Texto::destacado); }
QFont fuenteEtiquetaReposo() { return AppFonts::estilo(Texto::destacado); }
QFont fuenteError() { return AppFonts::estilo(Texto::pequeno); }

Qt::InputMethodHints pistas(std::optional<AppTextField::KeyboardType> tipo, bool oculto) {
    // No auto-correction and no suggestions in any case.
    Qt::InputMethodHints h = Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    if (oculto) h |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoTextHandles;
    // Without a type the result is the same as for KeyboardType::text.
    if (!tipo) return h;
    switch (*tipo) {
    case AppTextField::KeyboardType::text:
        break;
    case AppTextField::KeyboardType::email:
        h |= Qt::ImhEmailCharactersOnly;
        break;
    case AppTextField::KeyboardType::number:
        h |= Qt::ImhDigitsOnly;
        break;
    case AppTextField::KeyboardType::decimal:
        h |= Qt::ImhFormattedNumbersOnly;
        break;
    case AppTextField::KeyboardType::phone:
        h |= Qt::ImhDialableCharactersOnly;
        break;
    case AppTextField::KeyboardType::url:
        h |= Qt::ImhUrlCharactersOnly;
        break;
    }
    return h;
}
}  // namespace

// Error text already wrapped for one width. Without an error there are no lines and altoLinea
// stays 0.
struct AppTextField::LineasError {
    QStringList lineas;
    qreal altoLinea = 0;
};

namespace {
// Lets the label-only constructor delegate to the full one, with every other option at its
// default.
AppTextField::Options soloEtiqueta(const QString& label) {
    AppTextField::Options o;
    o.label = label;
    return o;
}
}  // namespace

AppTextField::AppTextField(const QString& label, QWidget* parent) : AppTextField(soloEtiqueta(label), parent) {}

AppTextField::AppTextField(Options o, QWidget* parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_label(o.label),
      m_error(o.errorText),
      m_prefijo(o.prefix),
      m_pista(o.hint),
      m_autofill(o.autofillHints),
      m_action(o.keyboardAction),
      m_tipoTeclado(o.keyboardType),
      m_onSubmitted(std::move(o.onSubmitted)) {
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The error text wraps, so the height depends on the width; this flag makes layouts ask
    // heightForWidth.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setCursor(Qt::IBeamCursor);
    // Focus given to the field lands in the edit, so the focus state is read from m_edit
    // throughout.
    setFocusProxy(m_edit);

    m_edit->setFrame(false);
    m_edit->setFont(fuenteEntrada());
    m_edit->setEchoMode(o.obscured ? QLineEdit::Password : QLineEdit::Normal);
    // Set after the echo mode, which would overwrite the hints.
    m_edit->setInputMethodHints(pistas(o.keyboardType, o.obscured));
    m_edit->setAccessibleName(m_label);
    m_edit->setProperty("autofillHints", m_autofill);
    // The focus events go to the edit, not to this widget; the filter is how the field learns of
    // them.
    m_edit->installEventFilter(this);
    // The first character typed and the last one deleted switch the label between resting and
    // floating, so the frame needs a repaint too.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        update();
        emit textChanged(t);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &AppTextField::alEnviar);
    setTrailing(o.trailing);
    // No frame of its own (the field paints it); its colours follow the theme where the field sits, also
    // after the field moves into or out of a dark page (the style sheet is matched anew then).
    AppTheme::aplicarRol(m_edit, AppTheme::Rol::edicionDeCampo);
}

QString AppTextField::text() const { return m_edit->text(); }

void AppTextField::setText(const QString& text) {
    // Setting an equal text again would move the cursor and clear the undo history while the user
    // types.
    if (text == m_edit->text()) return;
    m_edit->setText(text);
    // A field filled from outside shows the start of its text until the user goes into it.
    if (!m_edit->hasFocus()) m_edit->setCursorPosition(0);
}

void AppTextField::setLabel(const QString& label) {
    m_label = label;
    m_edit->setAccessibleName(label);
    update();
}

bool AppTextField::isObscured() const { return m_edit->echoMode() == QLineEdit::Password; }

void AppTextField::setObscured(bool obscured) {
    // QLineEdit rewrites the hints when the echo mode changes; ours go back on afterwards.
    m_edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_edit->setInputMethodHints(pistas(m_tipoTeclado, obscured));
}

void AppTextField::setErrorText(const QString& error) {
    if (error == m_error) return;
    m_error = error;
    m_edit->setAccessibleDescription(error);
    // One more or one fewer error line changes the height, so the layout has to measure the field
    // again.
    updateGeometry();
    update();
}

void AppTextField::setTrailing(QWidget* trailing) {
    // Passing the current control again must stop here, or the next line would delete the very
    // widget being installed. Null removes the control and gives its room back to the edit.
    if (trailing == m_trailing) return;
    delete m_trailing;
    m_trailing = trailing;
    if (m_trailing) {
        // Changing the parent hides a widget, so a control added to a visible field has to be
        // shown again below.
        m_trailing->setParent(this);
        // Otherwise the control would inherit the text cursor set on the field.
        m_trailing->setCursor(Qt::ArrowCursor);
        // A field not yet shown shows it with itself (unless it was hidden on purpose): showing it now would
        // polish it apart from the page the field will be in.
        if (isVisible() || m_trailing->testAttribute(Qt::WA_WState_ExplicitShowHide)) m_trailing->show();
    }
    // Nor is it measured before the field's first resize (resizeEvent places it then).
    if (!testAttribute(Qt::WA_PendingResizeEvent)) ubicar();
}

bool AppTextField::labelFloating() const { return m_edit->hasFocus() || !m_edit->text().isEmpty(); }

// Breaks the error text into at most kMaxLineasError lines for the given width. It is computed
// anew on each call, so no stored lines can go stale when the text, font or width changes.
AppTextField::LineasError AppTextField::lineasError(int width) const {
    LineasError r;
    if (m_error.isEmpty()) return r;
    const QFont f = fuenteError();
    const QFontMetricsF fm(f);
    r.altoLinea = fm.lineSpacing();
    // The floor of 10 keeps the wrapping width positive in a field narrower than its paddings.
    const qreal ancho = qMax<qreal>(10.0, width - kRellenoIzq - kRellenoDer);
    QTextLayout layout(m_error, f);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    while (true) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid()) break;
        linea.setLineWidth(ancho);
        // With a limit of 3, this holds when two lines are already stored: the third starts at its
        // own wrap point and takes everything left, and gets an ellipsis only if that does not
        // fit.
        if (r.lineas.size() == kMaxLineasError - 1) {
            // The last allowed line takes the rest of the text, elided.
            const QString resto = m_error.mid(linea.textStart()).simplified();
            r.lineas << fm.elidedText(resto, Qt::ElideRight, ancho);
            break;
        }
        // Trimming drops the space left at the wrap point.
        r.lineas << m_error.mid(linea.textStart(), linea.textLength()).trimmed();
    }
    layout.endLayout();
    return r;
}

int AppTextField::errorLineCount() const { return int(lineasError(width()).lineas.size()); }

// Without an error the height is 8 + 56 = 64. Two error lines of 15 each add 4 + 30, giving 98.
int AppTextField::heightForWidth(int width) const {
    qreal alto = kMargenSuperior + kAltoCaja;
    const LineasError e = lineasError(width);
    if (!e.lineas.isEmpty()) alto += kSeparacionError + e.lineas.size() * e.altoLinea;
    return qCeil(alto);
}

QSize AppTextField::sizeHint() const { return {280, heightForWidth(280)}; }

QSize AppTextField::minimumSizeHint() const { return {120, heightForWidth(120)}; }

// Places the edit and the trailing control inside the box. It must run after a change of width or
// of trailing control, since painting relies on the resulting geometries.
void AppTextField::ubicar() {
    // The control gets a slot at least 48 wide, even when it is smaller itself.
    const int anchoTrailing = m_trailing ? qMax(48, m_trailing->sizeHint().width()) : 0;
    const int altoEdicion = qCeil(QFontMetricsF(m_edit->font()).height()) + 4;
    const int yCaja = int(kMargenSuperior);
    // The edit starts after the prefix, which is drawn only while the label floats (the field is empty otherwise).
    const int x = int(kRellenoIzq) +
                  (m_prefijo.isEmpty() ? 0 : qCeil(QFontMetricsF(m_edit->font()).horizontalAdvance(m_prefijo)));
    // In a field 300 wide with a 48 slot, the edit ends at 300 - 52 = 248, exactly where the slot
    // begins; the slot ends 4 before the field's edge.
    const int derecha = width() - (m_trailing ? anchoTrailing + 4 : int(kRellenoDer));
    // Outlined box: the label floats on the border, so the text stays centred in the box.
    const int yTexto = yCaja + (int(kAltoCaja) - altoEdicion) / 2;
    // In a very narrow field the edit keeps a width of 10 instead of a negative one.
    m_edit->setGeometry(x, yTexto, qMax(10, derecha - x), altoEdicion);
    if (m_trailing) {
        const QSize s = m_trailing->sizeHint().boundedTo(QSize(anchoTrailing, int(kAltoCaja)));
        // Centres the control in its slot: in a field 300 wide, a control 24 wide in a 48 slot
        // starts at 300 - 4 - 48 + 12 = 260.
        const int xt = width() - 4 - anchoTrailing + (anchoTrailing - s.width()) / 2;
        m_trailing->setGeometry(xt, yCaja + (int(kAltoCaja) - s.height()) / 2, s.width(), s.height());
    }
}

void AppTextField::resizeEvent(QResizeEvent*) { ubicar(); }

// A press on the label, the padding or the error text reaches the field and not the edit, and
// still starts editing.
void AppTextField::mousePressEvent(QMouseEvent* e) {
    m_edit->setFocus(Qt::MouseFocusReason);
    e->accept();
}

bool AppTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Without focus the resting label sits where the hint would show.
        m_edit->setPlaceholderText(event->type() == QEvent::FocusIn ? m_pista : QString());
        update();
    }
    // The event is only observed; the edit still receives it.
    return QWidget::eventFilter(watched, event);
}

void AppTextField::alEnviar() {
    // Taken once, so the callback and the signal get the same text even if the callback changes
    // the field. Focus moves last, after both have run.
    const QString t = m_edit->text();
    if (m_onSubmitted) m_onSubmitted(t);
    emit submitted(t);
    if (m_action == KeyboardAction::next)
        focusNextPrevChild(true);
    else
        m_edit->clearFocus();
}

// Draws the fill, then the border, then the label. The states have a fixed precedence for the
// border: disabled wins over error, and error over focus.
void pintarMarcoDeCampo(QPainter& p, const QWidget& w, const MarcoDeCampo& m) {
    const AppTheme& tema = AppTheme::de(&w);
    const EstiloCampo& c = tema.campo();
    const bool foco = m.foco;
    const bool error = m.error;
    const bool habilitado = w.isEnabled();
    const bool flotante = m.flotante;
    const int width = w.width();

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Border: the theme's enabled and focused borders; error and disabled fall back to a plain outline.
    qreal radio = c.radio, ancho = c.anchoBorde;
    QColor colorBorde = c.borde;
    if (!habilitado) {
        radio = kRadioPlano;
        colorBorde = c.deshabilitado;
        colorBorde.setAlphaF(0.12f);
    } else if (error) {
        radio = kRadioPlano;
        colorBorde = c.error;
        ancho = foco ? 2.0 : 1.0;
    } else if (foco) {
        colorBorde = c.bordeFoco;
        ancho = c.anchoBordeFoco;
    }
    // A pen is centred on its path, so the box is inset by half the width. With a border of 2 the
    // path starts at (1, 9) and the stroke's outer edge falls on (0, 8), inside the widget.
    const QRectF caja(ancho / 2.0, kMargenSuperior + ancho / 2.0, width - ancho, m.altoCaja - ancho);

    if (c.relleno) {
        QPainterPath relleno;
        relleno.addRoundedRect(caja, radio, radio);
        p.fillPath(relleno, c.fondo);
    }

    // Label: resting inside the box, or floating on the top border with a gap cut into it.
    QFont fuenteFlotante = AppFonts::font(12, c.pesoEtiquetaFlotante);
    // Stays null for a resting or empty label, and the border is then drawn whole.
    QRectF hueco;
    if (!m.etiqueta.isEmpty() && flotante) {
        const qreal anchoEtiqueta = QFontMetricsF(fuenteFlotante).horizontalAdvance(m.etiqueta);
        // A label 40 wide opens a gap from 12 to 60, which leaves 4 free on each side of its text.
        hueco = QRectF(kXEtiquetaFlotante, 0, anchoEtiqueta + 2 * kHuecoEtiqueta, kMargenSuperior * 2 + ancho);
    }
    // The clip that cuts the gap must end before the label is drawn, as the label lies inside that
    // gap.
    p.save();
    if (!hueco.isNull()) {
        QPainterPath clip;
        clip.addRect(QRectF(w.rect()));
        QPainterPath quitar;
        quitar.addRect(hueco);
        p.setClipPath(clip.subtracted(quitar));
    }
    p.setPen(QPen(colorBorde, ancho));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(caja, radio, radio);
    p.restore();

    if (!m.etiqueta.isEmpty()) {
        QColor colorEtiqueta = flotante ? c.etiquetaFlotante : c.etiqueta;
        if (!habilitado) colorEtiqueta = c.deshabilitado;
        p.setPen(colorEtiqueta);
        if (flotante) {
            p.setFont(fuenteFlotante);
            const QFontMetricsF fm(fuenteFlotante);
            // Half the font height above kMargenSuperior centres the label on the top edge of the
            // box.
            p.drawText(QRectF(kXEtiquetaFlotante + kHuecoEtiqueta, kMargenSuperior - fm.height() / 2.0, hueco.width(),
                              fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m.etiqueta);
        } else {
            const QFont f = fuenteEtiquetaReposo();
            p.setFont(f);
            const qreal derecha = m.derechaEtiqueta;
            // Elided at the caller's limit so that a long label does not run under the trailing
            // control.
            const QString visible = QFontMetricsF(f).elidedText(m.etiqueta, Qt::ElideRight, derecha - kRellenoIzq);
            p.drawText(QRectF(kRellenoIzq, kMargenSuperior, derecha - kRellenoIzq, kAltoCaja),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, visible);
        }
    }
}

void AppTextField::paintEvent(QPaintEvent*) {
    const EstiloCampo& c = AppTheme::de(this).campo();
    const bool habilitado = isEnabled();
    const bool flotante = labelFloating();

    QPainter p(this);
    // Depends on ubicar having placed the trailing control.
    const qreal derecha = m_trailing ? m_trailing->geometry().left() - 4 : width() - kRellenoDer;
    // The values follow the member order of MarcoDeCampo; altoCaja is left at its default.
    pintarMarcoDeCampo(p, *this, {m_label, flotante, m_edit->hasFocus(), hasError(), derecha});

    if (!m_prefijo.isEmpty() && flotante) {
        p.setFont(m_edit->font());
        p.setPen(habilitado ? c.texto : c.deshabilitado);
        const QRect g = m_edit->geometry();
        // Fills the space ubicar reserved between the left padding and the edit.
        p.drawText(QRectF(kRellenoIzq, g.top(), g.left() - kRellenoIzq, g.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_prefijo);
    }

    // Uses the current width, as heightForWidth does, so the lines fit the height the layout gave.
    const LineasError e = lineasError(width());
    if (!e.lineas.isEmpty()) {
        p.setFont(fuenteError());
        p.setPen(c.error);
        // The first error line starts at 8 + 56 + 4 = 68.
        qreal y = kMargenSuperior + kAltoCaja + kSeparacionError;
        for (const QString& linea : e.lineas) {
            p.drawText(QRectF(kRellenoIzq, y, width() - kRellenoIzq - kRellenoDer, e.altoLinea),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, linea);
            y += e.altoLinea;
        }
    }
}
