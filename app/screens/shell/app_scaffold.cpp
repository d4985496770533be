/*
 * Frames a page with a title band on top, a replaceable body below and an optional floating button
 * over the corner. The scaffold installs itself as the sole content of the page it is given. Band
 * and body are placed by a column layout, while the button stays outside it and is positioned by
 * hand after each change of size, body or button.
 */
#include "screens/shell/app_scaffold.h"

#include "core/navigation/app_navigator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The teal band under the top bar.
class BandaDeTitulo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppColors::color(AppColors::primary));
    }
};

}  // namespace

AppScaffold::AppScaffold(QWidget* pagina, const QString& titulo, std::optional<AppSection> seccion)
    : QWidget(pagina), m_seccion(seccion) {
    setObjectName(QStringLiteral("AppScaffold"));
    // This layout goes on the page itself, so the page must not have one of its own: Qt accepts a
    // single layout per widget.
    auto* raiz = new QVBoxLayout(pagina);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(this);

    m_columna = new QVBoxLayout(this);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);

    auto* banda = new BandaDeTitulo(this);
    banda->setObjectName(QStringLiteral("bandaDeTitulo"));
    auto* fila = new QHBoxLayout(banda);
    fila->setContentsMargins(8, 6, 12, 6);
    fila->setSpacing(8);
    m_volver = new QToolButton(banda);
    m_volver->setObjectName(QStringLiteral("volver"));
    m_volver->setToolTip(QStringLiteral("Volver"));
    m_volver->setIcon(iconoMaterial(QStringLiteral("arrow_back"), AppColors::color(AppColors::white)));
    m_volver->setAutoRaise(true);
    fila->addWidget(m_volver);
    m_titulo = new QLabel(titulo, banda);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(AppFonts::font(16, 700));
    AppTheme::aplicarRol(m_titulo, AppTheme::Rol::textoDeSnack);
    fila->addWidget(m_titulo, 1);
    m_acciones = new QHBoxLayout;
    m_acciones->setSpacing(4);
    fila->addLayout(m_acciones);
    m_columna->addWidget(banda);
    connect(m_volver, &QToolButton::clicked, this, [pagina] {
        // Takes out this very page and not whatever is on top; when the navigator cannot pop, the
        // click does nothing.
        if (auto* nav = AppNavigator::of(pagina); nav && nav->canPop()) nav->remove(pagina);
    });
}

void AppScaffold::setCuerpo(QWidget* cuerpo) {
    if (m_cuerpo) m_cuerpo->deleteLater();
    m_cuerpo = cuerpo;
    if (cuerpo) m_columna->addWidget(cuerpo, 1);
    // A body added later is stacked above its older siblings, so the button has to be raised
    // again.
    colocarBotonFlotante();
}

void AppScaffold::agregarAccion(QWidget* accion) { m_acciones->addWidget(accion); }

void AppScaffold::setBotonFlotante(QWidget* boton) {
    if (m_botonFlotante) m_botonFlotante->deleteLater();
    m_botonFlotante = boton;
    if (boton) {
        boton->setParent(this);
        // setParent hides a widget, so it must be shown again explicitly.
        boton->show();
    }
    colocarBotonFlotante();
}

void AppScaffold::setOcultarBarraAlEscribir(bool ocultar) { m_ocultarBarraAlEscribir = ocultar; }

QString AppScaffold::titulo() const { return m_titulo->text(); }
void AppScaffold::setTitulo(const QString& titulo) { m_titulo->setText(titulo); }

void AppScaffold::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    colocarBotonFlotante();
}

void AppScaffold::colocarBotonFlotante() {
    if (!m_botonFlotante) return;
    const QSize s = m_botonFlotante->sizeHint();
    // Keeps 16 pixels from the right and bottom edges: a 56 by 56 button in a 400 by 600 scaffold
    // goes to x 328, y 528.
    m_botonFlotante->setGeometry(width() - s.width() - 16, height() - s.height() - 16, s.width(), s.height());
    m_botonFlotante->raise();
}
