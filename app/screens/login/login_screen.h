#pragma once
// The sign-in page: e-mail and password, or Google through the system browser, in the dark frame without
// back bar. It reacts to the session only while it is the topmost page (an error becomes a snack bar, a
// user replaces it with the home page), opens the business choice for every new pending choice unless
// that page is open already (also while other pages cover it), and owns the Google sign-in callbacks
// from its construction to its end.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "sesion/auth_controller.h"

class AppTextField;
class AuthLayout;
class LoginGoogleButton;
class PrimaryButton;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class LoginScreen : public Screen {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);
    ~LoginScreen() override;

    AppTextField* campoEmail() const { return m_email; }
    AppTextField* campoContrasena() const { return m_contrasena; }
    QToolButton* botonVerContrasena() const { return m_ojo; }
    PrimaryButton* botonIngresar() const { return m_ingresar; }
    LoginGoogleButton* botonGoogle() const { return m_google; }
    QPushButton* botonOlvide() const { return m_olvide; }
    QPushButton* botonRegistrar() const { return m_registrar; }
    AuthLayout* layoutDeIngreso() const { return m_layout; }

    bool contrasenaVisible() const { return m_contrasenaVisible; }

    static inline const QString kCompletarCampos = QStringLiteral("Completá tu email y tu contraseña.");

private:
    void construirCampos(QWidget* contenido, QVBoxLayout* col);
    void construirAcciones(QWidget* contenido, QVBoxLayout* col);

    void ingresar();
    void ingresarConGoogle();
    void alternarContrasena();
    void mostrarContrasena(bool visible);
    void mostrarCarga(bool cargando);
    void alCambiarSesion(const Sesion& nueva);
    void instalarCallbacksDeGoogle();
    bool sesionCargando();

    WidgetRef m_ref{this};
    AuthLayout* m_layout;
    AppTextField* m_email;
    AppTextField* m_contrasena;
    QToolButton* m_ojo;
    PrimaryButton* m_ingresar;
    LoginGoogleButton* m_google;
    QPushButton* m_olvide;
    QPushButton* m_registrar;
    bool m_contrasenaVisible = false;
};
