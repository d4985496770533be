/*
 * Sends windows back to the sign-in page once the session has no user. The session listener
 * gathers the navigators of the registered pages, while cerrarSesion handles the window it was
 * called from; both end in mostrarIngreso, which leaves a stack alone if it already starts at
 * sign-in. That check keeps one sign-out that triggers both paths from resetting the window twice.
 */
#include "screens/comun/marco/sesion_navegacion.h"

#include "core/navigation/app_navigator.h"
#include "screens/secciones.h"

#include <QSet>

std::shared_ptr<SesionNavegacion> SesionNavegacion::crear(Ref& ref) {
    auto s = std::make_shared<SesionNavegacion>();
    // A weak pointer, so the listener does not keep the object alive and a change arriving after
    // its end is ignored.
    std::weak_ptr<SesionNavegacion> debil = s;
    ref.listen(authControllerProvider, [debil](const Sesion& nueva) {
        if (auto fuerte = debil.lock()) fuerte->alCambiarSesion(nueva);
    });
    return s;
}

void SesionNavegacion::registrar(QWidget* pagina) {
    if (!pagina || registrada(pagina)) return;
    m_paginas.removeAll(nullptr);
    m_paginas << QPointer<QWidget>(pagina);
}

bool SesionNavegacion::registrada(const QWidget* pagina) const {
    for (const auto& p : m_paginas)
        if (p && p.data() == pagina) return true;
    return false;
}

void SesionNavegacion::alCambiarSesion(const Sesion& nueva) {
    // Loading is a passing state and decides nothing. Below, a missing value and a value without a
    // user both count as signed out.
    if (nueva.isLoading()) return;
    const auto* usuario = nueva.valueOrNull();
    if (usuario && usuario->has_value()) return;

    m_paginas.removeAll(nullptr);
    // One reset per window, whatever number of its pages apply the rule.
    QList<QPointer<AppNavigator>> navegadores;
    for (const auto& p : std::as_const(m_paginas)) {
        AppNavigator* nav = AppNavigator::of(p);
        if (!nav || !nav->contains(p)) continue;
        if (!navegadores.contains(nav)) navegadores << nav;
    }
    // The resets wait until the walk over m_paginas is over, since they can destroy pages or
    // register new ones. The guarded pointers skip a navigator destroyed meanwhile.
    for (const auto& nav : std::as_const(navegadores))
        if (nav) mostrarIngreso(nav);
}

bool SesionNavegacion::mostrarIngreso(AppNavigator* navegador) {
    if (!navegador) return false;
    if (esPaginaDeIngreso(navegador->pages().value(0))) return false;
    ++m_reinicios;
    navegador->resetTo({crearPagina(Pantalla::ingreso)});
    return true;
}

void aplicarReglaDeSesionCerrada(QWidget* pagina) {
    ProviderContainer::current().read(sesionNavegacionProvider).registrar(pagina);
}

QCoro::Task<void> cerrarSesion(QWidget* desde) {
    // Taken before the suspension, because `desde` may be gone when logout finishes; it is not
    // used after the co_await.
    QPointer<AppNavigator> navegador = AppNavigator::of(desde);
    ProviderContainer& contenedor = ProviderContainer::current();
    co_await contenedor.read(authControllerProvider.notifier()).logout();
    // The window (or the whole container) went away meanwhile: nothing to show.
    if (!navegador || ProviderContainer::currentOrNull() != &contenedor) co_return;
    contenedor.read(sesionNavegacionProvider).mostrarIngreso(navegador);
}
