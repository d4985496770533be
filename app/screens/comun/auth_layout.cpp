#include "screens/comun/auth_layout.h"

#include "core/breakpoints/breakpoints.h"
#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/company_title.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/negocio_brand.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kMargenColumna = 24;

// The brand panel of the wide layout: a diagonal gradient with the product's brand, its line and the
// maker's brand at the bottom.
class PanelDeMarca : public QWidget {
public:
    explicit PanelDeMarca(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("panelDeMarca"));
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(Espacio::espacio(10), Espacio::espacio(10), Espacio::espacio(10), Espacio::espacio(9));
        col->setSpacing(0);
        col->addStretch(1);
        col->addWidget(new NegocioBrand(112, this), 0, Qt::AlignHCenter);
        col->addSpacing(Espacio::xxl);
        auto* lema = etiquetaDeTema(QStringLiteral("Pacientes, ventas y stock de tu veterinaria, en un solo lugar."),
                                    AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoSecundario, this, "lema");
        lema->setAlignment(Qt::AlignHCenter);
        lema->setWordWrap(true);
        col->addWidget(lema);
        col->addStretch(1);
        col->addWidget(new CompanyTitle(22, 12, true, this), 0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, AppTheme::color(this, C::panelOscuro));
        g.setColorAt(1, AppTheme::color(this, C::fondoPagina));
        p.fillRect(rect(), g);
    }
};

}  // namespace

// The form's column, centred both ways inside the scrolling area; the column itself is at most 400 wide.
QWidget* AuthLayout::construirLienzo() {
    auto* lienzo = new QWidget(m_columna->viewport());
    auto* centrado = new QHBoxLayout(lienzo);
    centrado->setContentsMargins(kMargenColumna, 16, kMargenColumna, 16);
    centrado->addStretch(1);
    auto* formulario = new QWidget(lienzo);
    formulario->setObjectName(QStringLiteral("columnaDeContenido"));
    formulario->setMaximumWidth(anchos::kMaxFormularioIngreso);
    formulario->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centrado->addWidget(formulario, 100);
    centrado->addStretch(1);

    auto* col = columnaSinMargenes(formulario);
    col->addStretch(1);
    m_marcaAngosta = new NegocioBrand(64, formulario);
    m_marcaAngosta->setObjectName(QStringLiteral("marcaAngosta"));
    col->addWidget(m_marcaAngosta, 0, Qt::AlignHCenter);
    col->addSpacing(Espacio::xl);
    m_contenido->setParent(formulario);
    col->addWidget(m_contenido);
    m_firmaAngosta = new CompanyTitle(18, 10, true, formulario);
    m_firmaAngosta->setObjectName(QStringLiteral("firmaAngosta"));
    col->addSpacing(Espacio::xl);
    col->addWidget(m_firmaAngosta, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return lienzo;
}

// The back arrow floats over the top left corner (ubicarAtras).
void AuthLayout::construirAtras() {
    m_atras = new QToolButton(this);
    m_atras->setObjectName(QStringLiteral("atras"));
    m_atras->setIcon(iconoMaterial(QStringLiteral("arrow_back"), AppTheme::color(this, C::sobreColor), 24));
    m_atras->setIconSize(QSize(24, 24));
    m_atras->setFixedSize(40, 40);
    m_atras->setToolTip(QStringLiteral("Atrás"));
    m_atras->setCursor(Qt::PointingHandCursor);
    connect(m_atras, &QToolButton::clicked, this, [this] {
        if (m_alVolver)
            m_alVolver();
        else
            cerrarPaginaDe(this);
    });
}

AuthLayout::AuthLayout(QWidget* content, bool showBackBar, bool showBrand, QWidget* parent)
    : QWidget(parent), m_contenido(content ? content : new QWidget), m_conMarca(showBrand) {
    setObjectName(QStringLiteral("AuthLayout"));
    auto* fila = filaSinMargenes(this);

    m_panel = new PanelDeMarca(this);
    fila->addWidget(m_panel, 5);

    m_columna = areaDesplazable("columnaFormulario", Desplazamiento::vertical, this);
    fila->addWidget(m_columna, 4);
    // Placed in the scrolling area once polished (event): placing it shows it, which would polish and measure
    // the whole form here, apart from the window, only for all of it to be polished again in the window.
    m_lienzo = construirLienzo();

    if (showBackBar) construirAtras();

    AppTheme::aplicarOscuro(this);
    // The arrangement is chosen when the page is polished in its window (event): built apart from it, the
    // page cannot know the window's width, and a choice made now would polish and measure what it hides.
}

AuthLayout* AuthLayout::ocuparPagina(QWidget* pagina, QWidget* content, bool showBackBar, bool showBrand) {
    auto* layout = new AuthLayout(content, showBackBar, showBrand, pagina);
    auto* capa = columnaSinMargenes(pagina);
    capa->addWidget(layout);
    return layout;
}

bool AuthLayout::cerrarPaginaDe(QWidget* w) {
    AppNavigator* nav = AppNavigator::of(w);
    if (!nav) return false;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (nav->contains(p)) return nav->remove(p);
    return false;
}

void AuthLayout::actualizarDisposicion() {
    const bool escritorio = esEscritorio(this);
    if (m_dispuesto && escritorio == m_escritorio) return;
    m_dispuesto = true;
    m_escritorio = escritorio;
    m_panel->setVisible(escritorio);
    m_marcaAngosta->setVisible(!escritorio && m_conMarca);
    m_firmaAngosta->setVisible(!escritorio);
}

void AuthLayout::ubicarAtras() {
    if (!m_atras) return;
    m_atras->move(8, 8);
    m_atras->raise();
}

bool AuthLayout::event(QEvent* e) {
    const bool r = QWidget::event(e);
    // Polished as its window is about to show it, before anything is laid out: the first frame is already
    // the right arrangement.
    if (e->type() == QEvent::Polish) {
        actualizarDisposicion();
        if (m_columna->widget() != m_lienzo) m_columna->setWidget(m_lienzo);
    }
    return r;
}

void AuthLayout::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    actualizarDisposicion();
    ubicarAtras();
}

void AuthLayout::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    actualizarDisposicion();
    ubicarAtras();
}
