/*
 * Shows a check box for accepting the contract, followed by a sentence whose middle words are a
 * link, with an error line below. A toggle by the user goes to the callback, while setValor()
 * changes the box without reporting. The widget keeps no copies of its state: the value is read
 * from the check box and the error from its label. The link opens the contract's address in the
 * browser and does not touch the box.
 */
#include "screens/comun/contrato_checkbox.h"

#include "core/async/lanzar.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "morvantel/contrato_url.h"
#include "providers/base/plataforma_providers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The underlined "contrato de uso": a click (or Enter/Space with the focus on it) runs `alTocar`.
class Enlace : public QLabel {
public:
    Enlace(const QString& texto, std::function<void()> alTocar, QWidget* parent)
        : QLabel(texto, parent), m_alTocar(std::move(alTocar)) {
        QFont f = AppFonts::estilo(Texto::cuerpo);
        f.setUnderline(true);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
        // Reached with Tab, but a click does not move the focus here.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(texto);
    }

protected:
    // QLabel ignores a press by default, and a widget that ignores the press is not sent the
    // matching release; accepting it is what makes the click below work.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // Acting on release, and only inside the label, lets the user cancel by dragging off it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_alTocar();
    }
    // Keys other than these three go on to QLabel, so its own handling still applies.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
            m_alTocar();
        else
            QLabel::keyPressEvent(e);
    }

private:
    std::function<void()> m_alTocar;
};

}  // namespace

ContratoCheckbox::ContratoCheckbox(bool valor, std::function<void(bool)> alCambiar, std::optional<QString> error,
                                   QWidget* parent)
    : QWidget(parent), m_alCambiar(std::move(alCambiar)) {
    setObjectName(QStringLiteral("ContratoCheckbox"));
    auto* col = columnaSinMargenes(this, Espacio::xs);

    auto* fila = filaSinMargenes();
    m_casilla = new QCheckBox(this);
    m_casilla->setObjectName(QStringLiteral("casillaContrato"));
    // The visible sentence is split over several labels, so the box carries it whole for screen
    // readers.
    m_casilla->setAccessibleName(QStringLiteral("Leí y acepto el contrato de uso."));
    m_casilla->setChecked(valor);
    // The box in the light colours (a white square, a dark check): inside the dark pages' scroll areas it
    // would inherit a transparent fill and frame and disappear.
    m_casilla->setPalette(AppTheme::light().palette());
    fila->addWidget(m_casilla);
    fila->addSpacing(Espacio::s);
    fila->addWidget(etiquetaDeTema(QStringLiteral("Leí y acepto el "), AppFonts::estilo(Texto::cuerpo),
                                   AppTheme::Rol::textoPrincipal, this));
    m_enlace = new Enlace(
        QStringLiteral("contrato de uso"), [this] { abrirContrato(); }, this);
    m_enlace->setObjectName(QStringLiteral("enlaceContrato"));
    AppTheme::aplicarRol(m_enlace, AppTheme::Rol::textoPrincipal);
    fila->addWidget(m_enlace);
    fila->addWidget(
        etiquetaDeTema(QStringLiteral("."), AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoPrincipal, this));
    fila->addStretch(1);
    col->addLayout(fila);

    m_error =
        etiquetaDeTema(QString(), AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoDeError, this, "errorContrato");
    m_error->setWordWrap(true);
    col->addWidget(m_error);
    setError(error);

    // Connected after setChecked(valor), so the initial value is not reported as a change.
    connect(m_casilla, &QCheckBox::toggled, this, [this](bool marcado) {
        if (m_alCambiar) m_alCambiar(marcado);
    });
}

bool ContratoCheckbox::valor() const { return m_casilla->isChecked(); }

void ContratoCheckbox::setValor(bool valor) {
    const QSignalBlocker sinAviso(m_casilla);  // a value given from outside is not a change by the user
    m_casilla->setChecked(valor);
}

// None hides the line; any value, even an empty text, shows it. error() relies on that visibility
// to tell the two apart.
void ContratoCheckbox::setError(const std::optional<QString>& error) {
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

std::optional<QString> ContratoCheckbox::error() const {
    // isHidden() rather than !isVisible(): while the window is not shown yet the label is not
    // visible, but an error set on it must still be returned.
    if (m_error->isHidden()) return std::nullopt;
    return m_error->text();
}

QString ContratoCheckbox::direccionDelContrato() { return QStringLiteral(MORVANTEL_CONTRATO_URL); }

void ContratoCheckbox::abrirContrato() {
    // What the browser answers is of no interest here.
    lanzar(m_ref.read(navegadorWebProvider).launch(QUrl(direccionDelContrato())), QStringLiteral("ContratoCheckbox"));
}
