/*
 * Builds a page with two stacked states, a form asking for an e-mail and a confirmation, of which
 * one is visible at a time. Pressing the button or submitting the field leads to the same send
 * step, which starts an asynchronous request through the authentication repository. Success swaps
 * the form for the confirmation, while failure leaves the form in place and shows a message, so
 * the user can try again. The screen's busy state and the sent flag together keep a second request
 * from starting.
 */
#include "screens/login/forgot_password_screen.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/primary_button.h"
#include "screens/comun/auth_layout.h"
#include "screens/login/mensaje_de_login.h"
#include "sesion/auth_providers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

using C = AppTheme::Color;

ForgotPasswordScreen::ForgotPasswordScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ForgotPasswordScreen"));

    // Both builders also fill member pointers (m_email, m_enviar, m_volver), so they must run
    // before anything below uses those members. The widgets they return have no parent yet; adding
    // them to the layout of m_estados gives them one.
    auto* formulario = construirFormulario();
    auto* confirmacion = construirConfirmacion();

    // Form and confirmation one above the other, only one shown: each state is as tall as itself.
    m_estados = new QWidget;
    auto* estados = new QVBoxLayout(m_estados);
    estados->setContentsMargins(0, 0, 0, 0);
    estados->addWidget(formulario);
    estados->addWidget(confirmacion);
    // The explicit hide matters: Qt shows a child along with its parent unless it was hidden by
    // hand, and a layout reserves no room for a hidden widget.
    confirmacion->hide();
    m_formulario = formulario;
    m_confirmacion = confirmacion;

    m_layout = AuthLayout::ocuparPagina(this, m_estados, true, true);

    // m_enviar already exists here because construirFormulario() assigned it; connecting earlier
    // would read an unset pointer.
    connect(this, &Screen::ocupadoChanged, m_enviar, &PrimaryButton::setBusy);
}

// Not yet sent: the title, the e-mail and "Enviar enlace".
QWidget* ForgotPasswordScreen::construirFormulario() {
    auto* formulario = new QWidget;
    formulario->setObjectName(QStringLiteral("formulario"));
    auto* col = columnaSinMargenes(formulario);
    auto* titulo = etiquetaDeTema(QStringLiteral("¿Olvidaste tu contraseña?"), AppFonts::estilo(Texto::titulo),
                                  AppTheme::Rol::titulo, formulario, "titulo");
    titulo->setWordWrap(true);
    col->addWidget(titulo);
    col->addSpacing(Espacio::s);
    auto* explicacion =
        etiquetaDeTema(QStringLiteral("Escribí tu email y te mandamos un enlace para elegir una nueva."),
                       AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario, formulario);
    explicacion->setWordWrap(true);
    col->addWidget(explicacion);
    col->addSpacing(Espacio::xxl);
    AppTextField::Options email;
    email.label = QStringLiteral("Email");
    email.keyboardType = AppTextField::KeyboardType::email;
    email.keyboardAction = AppTextField::KeyboardAction::done;
    // Submitting from the keyboard bypasses the button, so the checks against empty or repeated
    // sends live in enviar() and not in the button's state.
    email.onSubmitted = [this](const QString&) { enviar(); };
    m_email = new AppTextField(std::move(email), formulario);
    m_email->setObjectName(QStringLiteral("email"));
    col->addWidget(m_email);
    col->addSpacing(Espacio::xl);
    m_enviar = new PrimaryButton(
        QStringLiteral("Enviar enlace"), [this] { enviar(); }, false, formulario);
    m_enviar->setObjectName(QStringLiteral("enviarEnlace"));
    col->addWidget(m_enviar);
    return formulario;
}

// Sent: the notice and the way back to sign in.
QWidget* ForgotPasswordScreen::construirConfirmacion() {
    auto* confirmacion = new QWidget;
    confirmacion->setObjectName(QStringLiteral("confirmacion"));
    auto* conf = columnaSinMargenes(confirmacion);
    auto* icono = new QLabel(confirmacion);
    icono->setObjectName(QStringLiteral("iconoEnviado"));
    icono->setPixmap(
        pixmapMaterial(QStringLiteral("mark_email_read"), AppTheme::color(this, C::accion), 48, devicePixelRatioF()));
    conf->addWidget(icono, 0, Qt::AlignHCenter);
    conf->addSpacing(Espacio::l);
    // The sentence is conditional on purpose of meaning: it appears after any successful request
    // and does not tell whether the address has an account.
    auto* aviso = etiquetaDeTema(
        QStringLiteral("Si el correo está registrado, te llegará un enlace para elegir una contraseña nueva."),
        AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal, confirmacion, "avisoEnviado");
    aviso->setWordWrap(true);
    aviso->setAlignment(Qt::AlignHCenter);
    conf->addWidget(aviso);
    conf->addSpacing(Espacio::xl);
    m_volver = botonDeVariante(QStringLiteral("Volver a ingresar"), "texto", "volverAIngresar", confirmacion);
    conf->addWidget(m_volver, 0, Qt::AlignHCenter);
    connect(m_volver, &QPushButton::clicked, this, [this] { AuthLayout::cerrarPaginaDe(this); });
    return confirmacion;
}

// Nothing in this class sets the flag back, so from here on enviar() returns at once. Calling this
// twice is harmless.
void ForgotPasswordScreen::mostrarEnviado() {
    m_enviado = true;
    m_formulario->hide();
    m_confirmacion->show();
}

void ForgotPasswordScreen::enviar() {
    const QString email = m_email->text().trimmed();
    // The text is trimmed first, so a field holding only "   " counts as empty and nothing is
    // sent, without a message.
    if (email.isEmpty() || ocupado() || m_enviado) return;
    // The repository is copied into the request: it stays whole even if the container rebuilds its own.
    auto pedido = [](AuthRepository repo, QString correo) -> QCoro::Task<void> {
        // This lambda captures nothing and takes its data by value: parameters are kept in the
        // coroutine's frame, whereas captures would die with the lambda when enviar() returns.
        co_await repo.forgotPassword(std::move(correo));
    };
    // The busy marker is held by the success callback, so its lifetime is tied to that closure and
    // not to enviar(), which returns while the request may still be pending.
    alTerminar(
        pedido(m_ref.read(authRepositoryProvider), email), [this, ocupacion = marcarOcupado()] { mostrarEnviado(); },
        [this](const std::exception_ptr& fallo) { mostrarSnack(mensajeDeLogin(fallo)); });
}
