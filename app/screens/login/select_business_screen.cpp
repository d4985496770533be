/*
 * Shows the businesses of the pending choice as cards and signs in to the one pressed. The pending
 * choice drives the cards and the session drives their loading state and the outcome, each through
 * its own subscription. Both meet in m_cargando: cards on screen are updated when it changes, and
 * new cards take its current value, so either may arrive first. A press only starts the controller
 * call; alCambiarSesion later shows the error or goes to the home page.
 */
#include "screens/login/select_business_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "screens/comun/auth_layout.h"
#include "screens/login/mensaje_de_login.h"
#include "screens/secciones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kAltoTarjeta = 64;

// A card of one business: its name, and a chevron (or a small spinner while a sign-in runs).
class TarjetaNegocio : public QPushButton {
public:
    TarjetaNegocio(const TenantOption& negocio, QWidget* parent) : QPushButton(parent) {
        setObjectName(QStringLiteral("negocio"));
        setProperty("tenantId", negocio.id);
        // The button has no text of its own, as the name sits in a child label, so assistive tools
        // need it given here.
        setAccessibleName(negocio.nombreComercio);
        setCursor(Qt::PointingHandCursor);
        // The size hint of a QPushButton comes from its own text and icon and ignores the layout
        // inside, so this minimum is what gives the card its height.
        setMinimumHeight(kAltoTarjeta);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AppTheme::aplicarRol(this, AppTheme::Rol::tarjetaDeOpcion);

        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(Espacio::xl, 0, Espacio::l, 0);
        fila->setSpacing(Espacio::m);
        m_nombre = etiquetaDeTema(negocio.nombreComercio, AppFonts::estilo(Texto::destacado),
                                  AppTheme::Rol::textoPrincipal, this, "nombre");
        // Lets the mouse through to the card, so that a press on the name counts as a press on the
        // button; the chevron and the spinner do the same.
        m_nombre->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->addWidget(m_nombre, 1);
        m_chevron = new QLabel(this);
        m_chevron->setObjectName(QStringLiteral("chevron"));
        m_chevron->setPixmap(pixmapMaterial(QStringLiteral("chevron_right"), AppTheme::color(this, C::tenueSobreOscuro),
                                            24, devicePixelRatioF()));
        m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->addWidget(m_chevron);
        m_spinner = new Spinner(20, AppTheme::color(this, C::tenueSobreOscuro), 2, this);
        m_spinner->setObjectName(QStringLiteral("spinner"));
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->addWidget(m_spinner);
        m_spinner->hide();
    }

    // Chevron and spinner swap places in the row, and the card is disabled with them, so it emits
    // no click while a sign-in runs.
    void setCargando(bool cargando) {
        setEnabled(!cargando);
        m_chevron->setVisible(!cargando);
        m_spinner->setVisible(cargando);
    }

private:
    QLabel* m_nombre;
    QLabel* m_chevron;
    Spinner* m_spinner;
};

}  // namespace

SelectBusinessScreen::SelectBusinessScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("SelectBusinessScreen"));

    auto* contenido = new QWidget;
    auto* col = columnaSinMargenes(contenido);
    col->addWidget(etiquetaDeTema(QStringLiteral("Elegí tu negocio"), AppFonts::estilo(Texto::titulo),
                                  AppTheme::Rol::titulo, contenido, "titulo"));
    col->addSpacing(Espacio::xl);
    // Created without a widget: its parentWidget, which mostrarNegocios gives to the cards, is
    // found through the column that it joins on the next line. Both lines have to precede the
    // subscriptions.
    m_lista = columnaSinMargenes(nullptr, Espacio::m);
    col->addLayout(m_lista);

    m_layout = AuthLayout::ocuparPagina(this, contenido, true, true);
    m_layout->setOnBack([this] { volver(); });

    m_ref.watch(pendingTenantSelectionProvider,
                [this](const std::optional<PendingTenantSelection>& p) { mostrarNegocios(p); });
    m_ref.watch(authControllerProvider, [this](const Sesion& v) { mostrarCarga(v.isLoading()); });
    m_ref.listen(authControllerProvider, [this](const Sesion& nueva) { alCambiarSesion(nueva); });
}

// Rebuilds all the cards for each new value; an empty value leaves none. The old ones go with
// deleteLater because this may run inside the click of one of them, and the list is cleared before
// the early return so that it keeps no pointer to them.
void SelectBusinessScreen::mostrarNegocios(const std::optional<PendingTenantSelection>& pendiente) {
    for (QPushButton* t : std::as_const(m_tarjetas)) {
        m_lista->removeWidget(t);
        t->deleteLater();
    }
    m_tarjetas.clear();
    if (!pendiente) return;
    for (const TenantOption& negocio : tenantsOf(*pendiente)) {
        auto* tarjeta = new TarjetaNegocio(negocio, m_lista->parentWidget());
        tarjeta->setCargando(m_cargando);
        // Copied for the slot, which outlives the loop's reference to the business.
        const QString id = negocio.id;
        connect(tarjeta, &QPushButton::clicked, this, [this, id] { elegir(id); });
        m_lista->addWidget(tarjeta);
        m_tarjetas << tarjeta;
    }
}

void SelectBusinessScreen::mostrarCarga(bool cargando) {
    m_cargando = cargando;
    // The cast holds because mostrarNegocios is what fills the list, and it adds nothing but
    // TarjetaNegocio.
    for (QPushButton* t : std::as_const(m_tarjetas)) static_cast<TarjetaNegocio*>(t)->setCargando(cargando);
}

void SelectBusinessScreen::elegir(const QString& tenantId) {
    if (m_cargando) return;
    lanzar(m_ref.read(authControllerProvider.notifier()).selectTenant(tenantId));
}

void SelectBusinessScreen::volver() {
    // The choice is cleared only once the page has really left its navigator.
    if (!AuthLayout::cerrarPaginaDe(this)) return;
    // Still uses the page after closing it, which relies on a closed page being deleted later and
    // not during the call.
    m_ref.read(pendingTenantSelectionProvider.notifier()).clear();
}

void SelectBusinessScreen::alCambiarSesion(const Sesion& nueva) {
    // Gone back already (and waiting to be deleted): nothing of the session is this page's any more.
    AppNavigator* nav = navegador();
    if (!nav || !abierta() || nueva.isLoading()) return;
    if (nueva.hasError()) {
        mostrarSnack(mensajeDeLogin(nueva.error()));
        return;
    }
    const auto* usuario = nueva.valueOrNull();
    if (!usuario || !usuario->has_value()) return;
    // Resets the whole stack, since replacing this page alone would leave the sign-in page
    // underneath.
    nav->resetTo({crearPagina(Pantalla::inicio)});
}
