// The splash and the sign-in pages with fixture sessions: each entry gets its own state container,
// made current while its window lives.
#include "contenedor_de_entrada.h"
#include "gallery.h"

#include "core/navigation/app_shell.h"
#include "core/network/api_error.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/snack_host.h"
#include "screens/login/forgot_password_screen.h"
#include "screens/login/login_screen.h"
#include "screens/login/mensaje_de_login.h"
#include "screens/login/select_business_screen.h"
#include "screens/splash/splash_screen.h"
#include "sesion/auth_controller.h"
#include "sesion/pending_tenant_selection.h"

namespace {

void conSesion(QWidget* ventana, Sesion sesion, std::optional<PendingTenantSelection> pendiente = std::nullopt) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(std::move(sesion)),
                                               pendingTenantSelectionProvider.overrideWithValue(std::move(pendiente))});
}

LoginScreen* ingresoCompleto() {
    auto* p = new LoginScreen();
    p->campoEmail()->setText(QStringLiteral("ana@veterinariasur.com.ar"));
    p->campoContrasena()->setText(QStringLiteral("secreto123"));
    return p;
}

}  // namespace

GALLERY_ENTRY("login-splash", ventana) {
    conSesion(ventana, Sesion::loading());
    return new SplashScreen();
}

GALLERY_ENTRY("login-ingreso", ventana) {
    conSesion(ventana, Sesion::data(std::nullopt));
    return new LoginScreen();
}

GALLERY_ENTRY("login-ingreso-error", ventana) {
    conSesion(ventana, Sesion::data(std::nullopt));
    auto* p = ingresoCompleto();
    if (auto* shell = qobject_cast<AppShell*>(ventana))
        shell->snacks()->mostrar(mensajeDeLogin(ApiError::conRespuesta(429, {}, "{}")), 60000);
    return p;
}

GALLERY_ENTRY("login-ingreso-ocupado", ventana) {
    conSesion(ventana, Sesion::loading());
    return ingresoCompleto();
}

GALLERY_ENTRY("login-elegir-negocio", ventana) {
    conSesion(ventana, Sesion::data(std::nullopt),
              PendingGoogleDesktopSelection{QStringLiteral("ticket"),
                                            {{QStringLiteral("t-1"), QStringLiteral("Veterinaria Sur")},
                                             {QStringLiteral("t-2"), QStringLiteral("Clínica San Roque")}}});
    return new SelectBusinessScreen();
}

GALLERY_ENTRY("login-recuperar", ventana) {
    conSesion(ventana, Sesion::data(std::nullopt));
    return new ForgotPasswordScreen();
}

GALLERY_ENTRY("login-recuperar-enviado", ventana) {
    conSesion(ventana, Sesion::data(std::nullopt));
    auto* p = new ForgotPasswordScreen();
    p->mostrarEnviado();
    return p;
}
