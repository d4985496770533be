#pragma once
// The choice of business for an account that belongs to several, in the dark frame with back bar: one
// card per business of the pending choice. Tapping one signs in to it; going back clears the choice. It
// handles the outcome of the choice itself: an error becomes a snack bar, a user leaves the home page as
// the only page.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "sesion/auth_controller.h"
#include "sesion/pending_tenant_selection.h"

#include <QList>

class AuthLayout;
class QPushButton;
class QVBoxLayout;

class SelectBusinessScreen : public Screen {
    Q_OBJECT
public:
    explicit SelectBusinessScreen(QWidget* parent = nullptr);

    // The cards, in the order of the pending choice (object name "negocio", property "tenantId").
    QList<QPushButton*> tarjetas() const { return m_tarjetas; }
    AuthLayout* layoutDeIngreso() const { return m_layout; }

    // Going back: the page leaves, and once it has left the pending choice is cleared.
    void volver();

private:
    void mostrarNegocios(const std::optional<PendingTenantSelection>& pendiente);
    void mostrarCarga(bool cargando);
    void elegir(const QString& tenantId);
    void alCambiarSesion(const Sesion& nueva);

    WidgetRef m_ref{this};
    AuthLayout* m_layout;
    QVBoxLayout* m_lista;
    QList<QPushButton*> m_tarjetas;
    bool m_cargando = false;
};
