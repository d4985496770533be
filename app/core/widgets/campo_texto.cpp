/*
 * Offers one text field interface over two editors: an AppTextField for a single line, or a framed
 * QPlainTextEdit that grows with its content. The constructor picks one from the options and
 * creates only that one, and the other methods branch on which pointer is set. In the multi-line
 * case, changes of text or document size lead to ajustar(), which recounts the lines, resizes the
 * frame and places the editor again. Both editors forward their changes to the same textChanged
 * signal.
 */
#include "core/widgets/campo_texto.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QFont fuenteDeCampo() { return AppFonts::estilo(Texto::destacado); }

constexpr int kMargenDeLinea = 2;

QLabel* ayudaDeCampo(const QString& texto, QWidget* padre) {
    auto* l = etiquetaDeTema(texto, AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoSecundario, padre, "ayuda");
    l->setWordWrap(true);
    // Indented by the frame's own padding, so the help lines up with the inside of the box.
    l->setContentsMargins(MarcoDeCampo::kRellenoIzq, Espacio::xs, MarcoDeCampo::kRellenoIzq, 0);
    return l;
}

// The outlined box of a multi-line field: the editor inside, the box as high as the lines it shows, the label on
// the first line while it rests.
class MarcoMultilinea : public QWidget {
public:
    MarcoMultilinea(QString etiqueta, QString pista, int minimas, int maximas, QWidget* parent)
        : QWidget(parent),
          m_etiqueta(std::move(etiqueta)),
          m_pista(std::move(pista)),
          m_minimas(minimas),
          m_maximas(maximas) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::IBeamCursor);
        m_editor = new QPlainTextEdit(this);
        m_editor->setFrameShape(QFrame::NoFrame);
        m_editor->setFont(fuenteDeCampo());
        // Tab moves to the next field instead of being typed into the text.
        m_editor->setTabChangesFocus(true);
        m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The frame supplies the space around the text; a document margin would add to it and
        // shift the first line.
        m_editor->document()->setDocumentMargin(0);
        m_editor->setInputMethodHints(Qt::ImhMultiLine | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        m_editor->setAccessibleName(m_etiqueta);
        // Focus goes to the editor, not to this widget, so the frame learns of it through
        // eventFilter().
        m_editor->installEventFilter(this);
        AppTheme::aplicarRol(m_editor, AppTheme::Rol::edicionDeCampo);
        setFocusProxy(m_editor);
        // Wrapping can change the line count without a change of text, for example when the field
        // gets narrower.
        connect(m_editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { ajustar(); });
        connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
            update();
            ajustar();
        });
        // m_visibles starts at 0 and the minimum is at least 1, so this first call always sets a
        // height and places the editor.
        ajustar();
    }

    QPlainTextEdit* editor() const { return m_editor; }
    int visibles() const { return m_visibles; }
    void setEtiqueta(const QString& e) {
        m_etiqueta = e;
        m_editor->setAccessibleName(e);
        update();
    }

    QSize sizeHint() const override { return {280, alto()}; }
    QSize minimumSizeHint() const override { return {120, alto()}; }

protected:
    void resizeEvent(QResizeEvent*) override { ubicar(); }
    // The editor covers only the inner part of the box; a click on the padding around it must
    // focus it too.
    void mousePressEvent(QMouseEvent*) override { m_editor->setFocus(Qt::MouseFocusReason); }
    bool eventFilter(QObject* w, QEvent* e) override {
        if (w == m_editor && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
            // Without focus the resting label sits where the hint would show.
            m_editor->setPlaceholderText(e->type() == QEvent::FocusIn ? m_pista : QString());
            update();
        }
        // The event is only observed here: the editor still receives it.
        return QWidget::eventFilter(w, e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        MarcoDeCampo m;
        m.etiqueta = m_etiqueta;
        // Any text, even a single space, keeps the label floating, so it never lies over what was
        // typed.
        m.flotante = m_editor->hasFocus() || !m_editor->toPlainText().isEmpty();
        m.foco = m_editor->hasFocus();
        m.derechaEtiqueta = width() - MarcoDeCampo::kRellenoIzq;
        m.altoCaja = altoCaja();
        pintarMarcoDeCampo(p, *this, m);
    }

private:
    qreal altoLinea() const { return QFontMetricsF(m_editor->font()).lineSpacing(); }
    // The first line sits where a one-line field's text does; as much room under the last one.
    int relleno() const { return qRound((MarcoDeCampo::kAltoCaja - altoLinea()) / 2.0); }
    // Two spare pixels, one above and one below the lines: ubicar() moves the editor up by one and
    // altoCaja() takes both off again.
    int altoEditor() const { return qCeil(m_visibles * altoLinea()) + 2; }
    // If a line were 20 pixels and kAltoCaja 56, relleno() would be 18: one line gives 22 + 36 - 2
    // = 56, the height of a one-line field, and three lines give 62 + 36 - 2 = 96.
    int altoCaja() const { return altoEditor() + 2 * relleno() - 2; }
    int alto() const { return MarcoDeCampo::kMargenSuperior + altoCaja(); }

    void ajustar() {
        // The layout of a QPlainTextEdit gives its document height in lines, not pixels, and
        // wrapped lines count.
        int lineas = qRound(m_editor->document()->documentLayout()->documentSize().height());
        // The minimum must not exceed the maximum, which lineasMaximas() ensures. With limits 3
        // and 6, one line shows 3 and ten lines show 6, the rest by scrolling.
        lineas = std::clamp(lineas, m_minimas, m_maximas);
        // Placing the editor can change the document size and call this again; an unchanged count
        // ends that loop.
        if (lineas == m_visibles) return;
        m_visibles = lineas;
        m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Tells the parent layout that the fixed height has changed; the editor is placed at once,
        // without waiting for the resize.
        updateGeometry();
        ubicar();
        update();
    }
    void ubicar() {
        // Where a one-line field's text starts (its editor keeps a small margin of its own).
        const int x = MarcoDeCampo::kRellenoIzq + kMargenDeLinea;
        // The width stays at 10 or more, even while the frame is narrower than its padding.
        m_editor->setGeometry(x, MarcoDeCampo::kMargenSuperior + relleno() - 1, qMax(10, width() - 2 * x),
                              altoEditor());
    }

    QString m_etiqueta;
    QString m_pista;
    int m_minimas;
    int m_maximas;
    int m_visibles = 0;
    QPlainTextEdit* m_editor;
};

}  // namespace

CampoTexto::CampoTexto(Opciones opciones, QWidget* parent) : QWidget(parent), m_opciones(std::move(opciones)) {
    // Done before anything reads the options, since the line limits below are built on this count.
    m_opciones.lineas = qMax(1, m_opciones.lineas);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, kEspacioDebajo);
    col->setSpacing(0);
    if (multilinea()) {
        auto* marco =
            new MarcoMultilinea(m_opciones.etiqueta, m_opciones.pista, m_opciones.lineas, lineasMaximas(), this);
        m_marco = marco;
        m_editor = marco->editor();
        // An explicit keyboard choice removes only the multi-line hint; the other hints stay.
        if (m_opciones.teclado) m_editor->setInputMethodHints(m_editor->inputMethodHints() & ~Qt::ImhMultiLine);
        connect(m_editor, &QPlainTextEdit::textChanged, this, &CampoTexto::textChanged);
        setFocusProxy(marco);
        col->addWidget(marco);
    } else {
        AppTextField::Options o;
        o.label = m_opciones.etiqueta;
        o.keyboardType = m_opciones.teclado.value_or(Teclado::text);
        o.keyboardAction = AppTextField::KeyboardAction::next;
        o.hint = m_opciones.pista;
        if (!m_opciones.sufijo.isEmpty()) {
            auto* unidad =
                etiquetaDeTema(m_opciones.sufijo, fuenteDeCampo(), AppTheme::Rol::textoSecundario, nullptr, "sufijo");
            unidad->setContentsMargins(0, 0, Espacio::m, 0);
            o.trailing = unidad;
        }
        m_linea = new AppTextField(std::move(o), this);
        connect(m_linea, &AppTextField::textChanged, this, &CampoTexto::textChanged);
        setFocusProxy(m_linea);
        col->addWidget(m_linea);
    }
    if (!m_opciones.ayuda.isEmpty()) col->addWidget(ayudaDeCampo(m_opciones.ayuda, this));
}

QString CampoTexto::text() const { return m_linea ? m_linea->text() : m_editor->toPlainText(); }

void CampoTexto::setText(const QString& texto) {
    // Setting the same text again does nothing, so the cursor and undo history survive and a
    // textChanged handler that writes the text back does not loop.
    if (texto == text()) return;
    if (m_linea)
        m_linea->setText(texto);
    else
        m_editor->setPlainText(texto);
}

void CampoTexto::setEtiqueta(const QString& etiqueta) {
    m_opciones.etiqueta = etiqueta;
    if (m_linea)
        m_linea->setLabel(etiqueta);
    else
        static_cast<MarcoMultilinea*>(m_marco)->setEtiqueta(etiqueta);
}

void CampoTexto::setErrorText(const QString& error) {
    if (m_linea) m_linea->setErrorText(error);
}

QString CampoTexto::errorText() const { return m_linea ? m_linea->errorText() : QString(); }

int CampoTexto::lineasMaximas() const {
    if (!multilinea()) return 1;
    // Never below the starting count: 3 lines with a maximum of 2 give 3, and 3 with no maximum
    // give 3 + kLineasDeCrecimiento.
    return qMax(m_opciones.lineas, m_opciones.lineasMaximas.value_or(m_opciones.lineas + kLineasDeCrecimiento));
}

int CampoTexto::lineasVisibles() const { return m_marco ? static_cast<MarcoMultilinea*>(m_marco)->visibles() : 1; }

// The chosen keyboard wins; without one, a multi-line field reports none and a one-line field the
// text keyboard, the same default the constructor uses.
std::optional<CampoTexto::Teclado> CampoTexto::teclado() const {
    if (m_opciones.teclado) return m_opciones.teclado;
    if (multilinea()) return std::nullopt;
    return Teclado::text;
}
