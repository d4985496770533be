#pragma once
// The first page: the product's brand and a spinner on the dark background while the session is restored;
// it then replaces itself with the home page (a user) or the sign-in page (no user, or an error).
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "sesion/auth_controller.h"

class CompanyTitle;
class NegocioBrand;
class Spinner;

class SplashScreen : public Screen {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    Spinner* spinner() const { return m_spinner; }
    // The brand in force for the window's width (112 on desktop windows, 88 otherwise).
    NegocioBrand* marca() const;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void escucharSesion();
    void alCambiarSesion(const Sesion& sesion);
    void actualizarMarca();

    WidgetRef m_ref{this};
    NegocioBrand* m_marcaGrande;
    NegocioBrand* m_marcaChica;
    Spinner* m_spinner;
    CompanyTitle* m_firma;
    bool m_salio = false;
};
