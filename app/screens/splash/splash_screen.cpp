#include "screens/splash/splash_screen.h"

#include "core/breakpoints/breakpoints.h"
#include "core/navigation/app_navigator.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/company_title.h"
#include "core/widgets/negocio_brand.h"
#include "core/widgets/spinner.h"
#include "screens/secciones.h"

#include <QEvent>
#include <QMetaObject>
#include <QVBoxLayout>

using C = AppTheme::Color;

SplashScreen::SplashScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("SplashScreen"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(Espacio::xxl, Espacio::xxl, Espacio::xxl, Espacio::xxl);
    capa->setSpacing(0);
    capa->addStretch(1);
    m_marcaGrande = new NegocioBrand(112, this);
    m_marcaGrande->setObjectName(QStringLiteral("marca"));
    m_marcaChica = new NegocioBrand(88, this);
    m_marcaChica->setObjectName(QStringLiteral("marca"));
    capa->addWidget(m_marcaGrande, 0, Qt::AlignHCenter);
    capa->addWidget(m_marcaChica, 0, Qt::AlignHCenter);
    capa->addSpacing(Espacio::espacio(8));
    m_spinner = new Spinner(28, AppTheme::color(this, C::accion), 2.5, this);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    capa->addWidget(m_spinner, 0, Qt::AlignHCenter);
    capa->addStretch(1);
    m_firma = new CompanyTitle(20, 11, true, this);
    capa->addWidget(m_firma, 0, Qt::AlignHCenter);
    AppTheme::aplicarOscuro(this);
    // The brand for the window's width is chosen when the page is polished in its window (event).

    // Once the page is in its navigator (the next turn of the event loop): reading the session starts
    // its restore, and a value already settled must find the page where it can replace itself.
    QMetaObject::invokeMethod(this, &SplashScreen::escucharSesion, Qt::QueuedConnection);
}

NegocioBrand* SplashScreen::marca() const { return esEscritorio(this) ? m_marcaGrande : m_marcaChica; }

void SplashScreen::actualizarMarca() {
    const bool escritorio = esEscritorio(this);
    m_marcaGrande->setVisible(escritorio);
    m_marcaChica->setVisible(!escritorio);
}

bool SplashScreen::event(QEvent* e) {
    const bool r = Screen::event(e);
    // Polished as its window is about to show it, before anything is laid out.
    if (e->type() == QEvent::Polish) actualizarMarca();
    return r;
}

void SplashScreen::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    actualizarMarca();
}

void SplashScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    actualizarMarca();
}

void SplashScreen::escucharSesion() {
    m_ref.watch(authControllerProvider, [this](const Sesion& sesion) { alCambiarSesion(sesion); });
}

void SplashScreen::alCambiarSesion(const Sesion& sesion) {
    AppNavigator* nav = navegador();
    if (m_salio || sesion.isLoading() || !nav || !abierta()) return;
    m_salio = true;
    const auto* usuario = sesion.valueOrNull();
    nav->replace(this, crearPagina(usuario && usuario->has_value() ? Pantalla::inicio : Pantalla::ingreso));
}
