/*
 * Builds the frame around a page and decides which of its parts are visible. The top bar sits
 * above a row made of the side menu and a column, and that column holds the title band over the
 * centred body. Visibility is settled in one place, disponer, which runs again when the frame is
 * resized or shown, when the on-screen keyboard changes its inset and when the keyboard option is
 * set. The signed-in user is watched here only to be passed on to the top bar.
 */
#include "screens/comun/marco/app_scaffold.h"

#include "core/async/lanzar.h"
#include "core/breakpoints/breakpoints.h"
#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/boton_flotante.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/home_top_bar.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

// The teal band under the top bar.
class BandaDeTitulo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::color(this, C::primario));
    }
};

}  // namespace

// The title band: the back arrow, the title and the page's actions, on the primary colour.
QWidget* AppScaffold::construirBanda(QWidget* columna, const QString& titulo) {
    // Fills m_volver, m_titulo and m_acciones, so the constructor must call this before it
    // connects the back button and before a page adds actions.
    auto* banda = new BandaDeTitulo(columna);
    banda->setObjectName(QStringLiteral("bandaDeTitulo"));
    auto* enBanda = new QHBoxLayout(banda);
    enBanda->setContentsMargins(8, 6, 12, 6);
    enBanda->setSpacing(Espacio::s);
    m_volver =
        botonDeBarra(QStringLiteral("arrow_back"), QStringLiteral("Volver"), "volver", C::sobreColor, this, banda);
    AppTheme::aplicarRol(m_volver, AppTheme::Rol::accionDeBanda);
    enBanda->addWidget(m_volver);
    m_titulo = new QLabel(titulo, banda);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(AppFonts::estilo(Texto::destacadoFuerte));
    AppTheme::aplicarRol(m_titulo, AppTheme::Rol::textoDeSnack);
    // The title takes the spare width, which keeps the actions against the right edge.
    enBanda->addWidget(m_titulo, 1);
    m_acciones = new QHBoxLayout;
    m_acciones->setSpacing(Espacio::xs);
    enBanda->addLayout(m_acciones);
    return banda;
}

AppScaffold::AppScaffold(QWidget* pagina, const QString& titulo, std::optional<AppSection> seccion)
    : QWidget(pagina), m_pagina(pagina), m_seccion(seccion) {
    setObjectName(QStringLiteral("AppScaffold"));
    auto* raiz = columnaSinMargenes(pagina);
    raiz->addWidget(this);

    auto* capas = columnaSinMargenes(this);
    m_barra = new HomeTopBar([this] { lanzar(cerrarSesion(m_pagina), QStringLiteral("AppScaffold")); }, this);
    m_barra->setFondoBajoLaSombra(AppTheme::color(this, C::primario));  // the title band starts right under it
    capas->addWidget(m_barra);

    auto* fila = filaSinMargenes();
    capas->addLayout(fila, 1);
    m_menu = new AppSidebar(seccion, this);
    fila->addWidget(m_menu);

    auto* columna = new QWidget(this);
    columna->setObjectName(QStringLiteral("columnaDeContenido"));
    auto* col = columnaSinMargenes(columna);
    fila->addWidget(columna, 1);

    col->addWidget(construirBanda(columna, titulo));

    auto* zona = new QWidget(columna);
    zona->setObjectName(QStringLiteral("zonaDelCuerpo"));
    m_centro = new ColumnaCentrada(anchos::kMaxCuerpoSeccion, zona);
    col->addWidget(zona, 1);

    connect(m_volver, &QToolButton::clicked, this, &AppScaffold::volver);
    connect(&m_ref.read(tecladoEnPantallaProvider), &TecladoEnPantalla::insetCambiado, this, &AppScaffold::disponer);
    // The callback uses m_barra, so the bar has to be built before the watch starts.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) { m_barra->setUsuario(u); });
    disponer();
}

void AppScaffold::volver() {
    // A page that has no navigator or is no longer in it is left alone. With two pages in the
    // navigator this one is removed and the other remains; with just this one, a new home page
    // replaces it.
    AppNavigator* nav = AppNavigator::of(m_pagina);
    if (!nav || !nav->contains(m_pagina)) return;
    if (nav->canPop())
        nav->remove(m_pagina);
    else
        nav->replace(m_pagina, crearPagina(Pantalla::inicio));
}

// isHidden reports the bar's own explicit state, while isVisible would also be false whenever the
// window itself is not on screen.
bool AppScaffold::barraVisible() const { return !m_barra->isHidden(); }

// Wide and narrow follow the window; the top bar gives way to the keyboard only on the narrow point of sale.
void AppScaffold::disponer() {
    // The leading :: picks the free function, since the member esAncho() would otherwise hide it
    // and merely return the old m_ancho.
    m_ancho = ::esAncho(this);
    const bool tecladoArriba = m_ref.read(tecladoEnPantallaProvider).insetInferior() != 0;
    // The bar hides only when all three conditions hold: narrow window, option set and keyboard
    // up. With the option set on a narrow window, an inset of 300 hides it and an inset of 0
    // brings it back; on a wide window it stays in both cases.
    m_barra->setVisible(!(!m_ancho && m_ocultarBarraAlEscribir && tecladoArriba));
    m_menu->setVisible(m_ancho);
}

void AppScaffold::setCuerpo(QWidget* cuerpo) {
    // Pass a new widget each time, because the previous body is queued for deletion here. It is
    // deleted later rather than at once, so a control inside the body may be what triggers the
    // swap.
    if (m_cuerpo) m_cuerpo->deleteLater();
    m_cuerpo = cuerpo;
    m_centro->setWidget(cuerpo);
}

void AppScaffold::agregarAccion(QWidget* accion) { m_acciones->addWidget(accion); }

void AppScaffold::setBotonFlotante(BotonFlotante* boton) {
    // Passing null takes the current button away and puts nothing in its place.
    if (m_botonFlotante) m_botonFlotante->deleteLater();
    m_botonFlotante = boton;
    if (boton) {
        boton->flotarSobre(this);
        boton->show();
    }
}

void AppScaffold::setOcultarBarraAlEscribir(bool ocultar) {
    m_ocultarBarraAlEscribir = ocultar;
    disponer();
}

QString AppScaffold::titulo() const { return m_titulo->text(); }
void AppScaffold::setTitulo(const QString& titulo) { m_titulo->setText(titulo); }

void AppScaffold::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    disponer();
}

void AppScaffold::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The constructor's pass may run before the page is inside its window, so the width is judged
    // again once the frame is shown.
    disponer();
}
