#pragma once
// The page a signed-in user lands on: the top bar, the side menu on wide windows (with "Inicio" marked),
// and a refreshable column at most 1200 wide with the day summary and the shortcuts to the sections the
// user may open (the new sale has its own button in the summary). A shortcut pushes its page on top of
// this one. Refreshing reloads the sales summary, the notices and the cash register. It applies the
// signed-out rule.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/user_model.h"

#include <optional>

class AppSidebar;
class AreaRefrescable;
class ColumnaCentrada;
class GrillaDeAccesos;
class HomeTopBar;
class QToolButton;
class QVBoxLayout;
class ResumenDelDia;

class HomeScreen : public Screen {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget* parent = nullptr);

    bool esAncho() const { return m_ancho; }
    HomeTopBar* barraSuperior() const { return m_barra; }
    AppSidebar* menuLateral() const { return m_menu; }
    AreaRefrescable* area() const { return m_area; }
    ResumenDelDia* resumen() const { return m_resumen; }
    GrillaDeAccesos* grilla() const { return m_grilla; }
    // The top bar's sign-out button.
    QToolButton* botonCerrarSesion() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void disponer();
    void mostrarAccesos(const std::optional<UserModel>& usuario);

    WidgetRef m_ref{this};
    bool m_ancho = false;
    HomeTopBar* m_barra;
    AppSidebar* m_menu;
    AreaRefrescable* m_area;
    ColumnaCentrada* m_centro;
    QVBoxLayout* m_columna;
    ResumenDelDia* m_resumen = nullptr;
    GrillaDeAccesos* m_grilla;
    std::optional<std::optional<UserModel>> m_accesosPara;
};
