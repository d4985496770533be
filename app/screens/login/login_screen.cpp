/*
 * Builds the sign-in form and ties it to the session provider. A press, or a token from the
 * browser, starts a call on the controller, and its outcome comes back through the subscriptions
 * made in the constructor; a browser error skips that path and is shown directly. One subscription
 * shows the loading state, another reacts to an error or a user, and the third opens the business
 * choice. Their handlers use the widgets unchecked, so the form has to be built before them. Both
 * sign-in buttons ask the session first and do nothing while it loads.
 */
#include "screens/login/login_screen.h"

#include "core/async/lanzar.h"
#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/primary_button.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/auth_layout.h"
#include "screens/login/forgot_password_screen.h"
#include "screens/login/login_divider.h"
#include "screens/login/login_google_button.h"
#include "screens/login/mensaje_de_login.h"
#include "screens/login/select_business_screen.h"
#include "screens/secciones.h"
#include "services/deep_link_service.h"
#include "sesion/pending_tenant_selection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using C = AppTheme::Color;

namespace {

constexpr int kDuracionAviso = 4000;

// Looks through the whole stack, not just its top, because the choice may lie under another page.
// Without a navigator the answer is no.
bool eleccionAbierta(const QWidget* desde) {
    const AppNavigator* nav = AppNavigator::of(desde);
    if (!nav) return false;
    const QList<QWidget*> paginas = nav->pages();
    return std::any_of(paginas.cbegin(), paginas.cend(),
                       [](const QWidget* p) { return qobject_cast<const SelectBusinessScreen*>(p) != nullptr; });
}

}  // namespace

LoginScreen::LoginScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("LoginScreen"));

    auto* contenido = new QWidget;
    auto* col = columnaSinMargenes(contenido);

    col->addWidget(etiquetaDeTema(QStringLiteral("Iniciar sesión"), AppFonts::estilo(Texto::lectura),
                                  AppTheme::Rol::textoSecundario, contenido, "titulo"));
    col->addSpacing(Espacio::m);

    construirCampos(contenido, col);
    construirAcciones(contenido, col);

    m_layout = AuthLayout::ocuparPagina(this, contenido, false, true);

    // Needs the field and the eye that construirCampos made; this first call gives the eye its
    // icon and tooltip.
    mostrarContrasena(false);

    instalarCallbacksDeGoogle();

    // Two subscriptions to one provider, with separate jobs: this one mirrors loading in the
    // buttons even while another page is on top, the next one handles the outcome and ignores it
    // when covered.
    m_ref.watch(authControllerProvider, [this](const Sesion& v) { mostrarCarga(v.isLoading()); });
    m_ref.listen(authControllerProvider, [this](const Sesion& nueva) { alCambiarSesion(nueva); });
    // Every new choice opens the page, even over one left pending; an open page shows the new one itself.
    m_ref.listen(pendingTenantSelectionProvider, [this](const std::optional<PendingTenantSelection>& nueva) {
        // An empty value, as after the choice is cleared, opens nothing.
        if (nueva && !eleccionAbierta(this)) abrir<SelectBusinessScreen>(this);
    });
}

// The e-mail and password fields, the eye that shows the password, and "¿Olvidaste tu contraseña?".
void LoginScreen::construirCampos(QWidget* contenido, QVBoxLayout* col) {
    // One autofill group: e-mail then password.
    AppTextField::Options email;
    email.label = QStringLiteral("Email");
    email.keyboardType = AppTextField::KeyboardType::email;
    email.keyboardAction = AppTextField::KeyboardAction::next;
    email.autofillHints = {QStringLiteral("email")};
    m_email = new AppTextField(std::move(email), contenido);
    m_email->setObjectName(QStringLiteral("email"));
    col->addWidget(m_email);
    col->addSpacing(Espacio::m);

    // Made ahead of the password field, whose options take it as the trailing widget.
    m_ojo = new QToolButton;
    m_ojo->setObjectName(QStringLiteral("verContrasena"));
    m_ojo->setIconSize(QSize(22, 22));
    m_ojo->setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a click on it leaves the keyboard focus in the password field, so
    // typing can go on.
    m_ojo->setFocusPolicy(Qt::TabFocus);
    AppTextField::Options clave;
    clave.label = QStringLiteral("Contraseña");
    // Has to agree with m_contrasenaVisible, which starts as false.
    clave.obscured = true;
    clave.keyboardAction = AppTextField::KeyboardAction::done;
    clave.autofillHints = {QStringLiteral("password")};
    // The submitted text is ignored, since ingresar reads both fields itself.
    clave.onSubmitted = [this](const QString&) { ingresar(); };
    clave.trailing = m_ojo;
    m_contrasena = new AppTextField(std::move(clave), contenido);
    m_contrasena->setObjectName(QStringLiteral("password"));
    col->addWidget(m_contrasena);
    connect(m_ojo, &QToolButton::clicked, this, &LoginScreen::alternarContrasena);

    m_olvide = botonDeVariante(QStringLiteral("¿Olvidaste tu contraseña?"), "texto", "olvideContrasena", contenido);
    col->addSpacing(Espacio::xs);
    col->addWidget(m_olvide, 0, Qt::AlignRight);
    connect(m_olvide, &QPushButton::clicked, this, [this] { abrir<ForgotPasswordScreen>(this); });
    col->addSpacing(Espacio::m);
}

// "Ingresar", the Google button and the way to register a business.
void LoginScreen::construirAcciones(QWidget* contenido, QVBoxLayout* col) {
    m_ingresar = new PrimaryButton(
        QStringLiteral("Ingresar"), [this] { ingresar(); }, false, contenido);
    m_ingresar->setObjectName(QStringLiteral("ingresar"));
    col->addWidget(m_ingresar);
    col->addSpacing(Espacio::l);

    col->addWidget(new LoginDivider(contenido));
    col->addSpacing(Espacio::l);

    // Starts without an action and so disabled; mostrarCarga gives it one when the session is not
    // loading.
    m_google = new LoginGoogleButton({}, contenido);
    m_google->setObjectName(QStringLiteral("google"));
    col->addWidget(m_google);
    col->addSpacing(Espacio::s);

    m_registrar = botonDeVariante(QStringLiteral("¿No tenés cuenta? Registrá tu negocio"), "texto", "registrarNegocio",
                                  contenido);
    col->addWidget(m_registrar, 0, Qt::AlignHCenter);
    connect(m_registrar, &QPushButton::clicked, this, [this] { abrir(this, Pantalla::registro); });
}

LoginScreen::~LoginScreen() {
    // Only what this page installed: a newer sign-in page keeps its own.
    DeepLinkService::limpiarCallbacks(this);
}

void LoginScreen::instalarCallbacksDeGoogle() {
    // A page that left its navigator (and waits for deletion) ignores the browser's answers.
    DeepLinkService::Callbacks callbacks;
    callbacks.onToken = mientrasAbierta([this](const QString& token) {
        lanzar(m_ref.read(authControllerProvider.notifier()).completeGoogleLoginDesktop(token));
    });
    callbacks.onTenantSelection = mientrasAbierta([this](const QString& ticket, const QList<TenantOption>& tenants) {
        m_ref.read(authControllerProvider.notifier()).pendingGoogleTenantSelectionDesktop(ticket, tenants);
    });
    callbacks.onError = mientrasAbierta([this](const QString& mensaje) { mostrarSnack(mensaje); });
    // The page goes along as the owner of the callbacks; the destructor passes the same pointer to
    // remove them.
    DeepLinkService::instalarCallbacks(this, std::move(callbacks));
}

// Reads the provider at each call instead of keeping a copy, so ingresar and ingresarConGoogle
// judge the session as it is at the moment of the press.
bool LoginScreen::sesionCargando() { return m_ref.read(authControllerProvider).isLoading(); }

// The two buttons are blocked in different ways: "Ingresar" turns busy, while the Google button
// loses its action, which disables it. When loading ends, by success or failure, the action is set
// again.
void LoginScreen::mostrarCarga(bool cargando) {
    m_ingresar->setBusy(cargando);
    if (cargando)
        m_google->setOnPressed({});
    else
        m_google->setOnPressed([this] { ingresarConGoogle(); });
}

void LoginScreen::alternarContrasena() { mostrarContrasena(!m_contrasenaVisible); }

// The one place that changes m_contrasenaVisible, so that the flag, the field, the icon and the
// tooltip stay in step. The icon and the tooltip tell what the next press does: with the password
// in view they offer to hide it.
void LoginScreen::mostrarContrasena(bool visible) {
    m_contrasenaVisible = visible;
    m_contrasena->setObscured(!m_contrasenaVisible);
    const QColor menta = AppTheme::color(this, C::tenueSobreOscuro);
    if (m_contrasenaVisible) {
        m_ojo->setIcon(iconoMaterial(QStringLiteral("visibility_off"), menta, 22));
        m_ojo->setToolTip(QStringLiteral("Ocultar contraseña"));
    } else {
        m_ojo->setIcon(iconoMaterial(QStringLiteral("visibility"), menta, 22));
        m_ojo->setToolTip(QStringLiteral("Ver contraseña"));
    }
}

void LoginScreen::ingresar() {
    // The keyboard's submit reaches here too: while a sign-in runs it is ignored like the button.
    if (sesionCargando()) return;
    // Spaces around the e-mail are dropped, but the password is taken as typed because a space can
    // belong to it. An e-mail of spaces alone therefore counts as missing, while such a password
    // does not.
    const QString email = m_email->text().trimmed();
    const QString password = m_contrasena->text();
    if (email.isEmpty() || password.isEmpty()) {
        mostrarSnack(kCompletarCampos, kDuracionAviso);
        return;
    }
    // Nothing is awaited here: loading, error and user arrive later through mostrarCarga and
    // alCambiarSesion.
    lanzar(m_ref.read(authControllerProvider.notifier()).login(email, password));
}

void LoginScreen::ingresarConGoogle() {
    if (sesionCargando()) return;
    lanzar(m_ref.read(authControllerProvider.notifier()).loginWithGoogleDesktop());
}

void LoginScreen::alCambiarSesion(const Sesion& nueva) {
    // A business choice open on top handles its own outcome; so does the registration page.
    if (!esTopmost() || nueva.isLoading()) return;
    if (nueva.hasError()) {
        mostrarSnack(mensajeDeLogin(nueva.error()));
        return;
    }
    // Two levels of absence: a null pointer means that the session holds no value, an empty
    // optional inside it that nobody is signed in. Either way the page stays.
    const auto* usuario = nueva.valueOrNull();
    // Replacing, rather than opening on top, keeps going back from leading to the sign-in page
    // again.
    if (usuario && usuario->has_value()) navegador()->replace(this, crearPagina(Pantalla::inicio));
}
