#pragma once
// The password-reset request, in the dark frame with back bar: a form (e-mail, "Enviar enlace") and,
// once the backend took the request, the confirmation that replaces it.
#include "core/navigation/screen.h"
#include "core/state/state.h"

class AppTextField;
class AuthLayout;
class PrimaryButton;
class QPushButton;

class ForgotPasswordScreen : public Screen {
    Q_OBJECT
public:
    explicit ForgotPasswordScreen(QWidget* parent = nullptr);

    AppTextField* campoEmail() const { return m_email; }
    PrimaryButton* botonEnviar() const { return m_enviar; }
    QPushButton* botonVolver() const { return m_volver; }
    AuthLayout* layoutDeIngreso() const { return m_layout; }

    bool enviado() const { return m_enviado; }
    // Shows the confirmation in place of the form (what a successful request leads to).
    void mostrarEnviado();

private:
    QWidget* construirFormulario();
    QWidget* construirConfirmacion();
    void enviar();

    WidgetRef m_ref{this};
    AuthLayout* m_layout;
    QWidget* m_estados;
    QWidget* m_formulario;
    QWidget* m_confirmacion;
    AppTextField* m_email;
    PrimaryButton* m_enviar;
    QPushButton* m_volver;
    bool m_enviado = false;
};
