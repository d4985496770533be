/*
 * Builds the sign-up page, checks the two choices that are not text, and hands the data to the
 * session controller. submit() does not wait for a result: the outcome returns as a change of
 * authControllerProvider, which alCambiarSesion() turns into error messages or into the start
 * page. One string key per field ties the page together: it names the widget, finds the text to
 * send and matches the error to show. The build order in the constructor is the order on screen.
 */
#include "screens/register/register_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/network/api_error.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/primary_button.h"
#include "screens/comun/auth_layout.h"
#include "screens/comun/contrato_checkbox.h"
#include "screens/register/condicion_iva_dropdown.h"
#include "screens/secciones.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kEntreCampos = 12;

}  // namespace

RegisterScreen::RegisterScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("RegisterScreen"));

    m_contenido = new QWidget;
    auto* col = columnaSinMargenes(m_contenido);

    auto* titulo = etiquetaDeTema(QStringLiteral("Registrá tu negocio"), AppFonts::estilo(Texto::titulo),
                                  AppTheme::Rol::titulo, m_contenido, "titulo");
    titulo->setWordWrap(true);
    col->addWidget(titulo);
    col->addSpacing(Espacio::xl);
    construirDatosDelNegocio(col);
    col->addSpacing(Espacio::m);
    construirDatosDeAcceso();

    m_contrato = new ContratoCheckbox(
        m_aceptado,
        [this](bool v) {
            // Any change of the box withdraws the contract message; it comes back only from the
            // next submit().
            m_aceptado = v;
            m_errorDeContrato = false;
            m_contrato->setError(std::nullopt);
        },
        std::nullopt, m_contenido);
    col->addWidget(m_contrato);
    col->addSpacing(Espacio::l);

    m_crear = new PrimaryButton(
        QStringLiteral("Crear negocio"), [this] { submit(); }, false, m_contenido);
    m_crear->setObjectName(QStringLiteral("crearNegocio"));
    col->addWidget(m_crear);

    m_layout = AuthLayout::ocuparPagina(this, m_contenido, true, false);

    // Keeps the button busy while the session loads, which submit() relies on to ignore a second
    // press.
    m_ref.watch(authControllerProvider, [this](const Sesion& v) { m_crear->setBusy(v.isLoading()); });
    m_ref.listen(authControllerProvider, [this](const Sesion& nueva) { alCambiarSesion(nueva); });
}

// A heading over a group of fields ("Datos del negocio", "Datos de acceso").
void RegisterScreen::agregarSeccion(const QString& texto) {
    auto* seccion =
        etiquetaDeTema(texto, AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario, m_contenido, "seccion");
    seccion->setWordWrap(true);
    // The cast holds because the constructor gives m_contenido its column before any section or
    // field is added.
    auto* col = static_cast<QVBoxLayout*>(m_contenido->layout());
    col->addWidget(seccion);
    col->addSpacing(kEntreCampos);
}

// `col` must be m_contenido's own layout: agregarCampo() finds that layout by itself, while the
// VAT drop-down is added through `col`, and both have to land in one sequence.
void RegisterScreen::construirDatosDelNegocio(QVBoxLayout* col) {
    using Teclado = AppTextField::KeyboardType;
    agregarSeccion(QStringLiteral("Datos del negocio"));
    agregarCampo(QStringLiteral("Nombre comercial"), QStringLiteral("nombre_comercio"));
    agregarCampo(QStringLiteral("Titular"), QStringLiteral("titular"));
    agregarCampo(QStringLiteral("Rubro (ej: librería, tienda de ropa)"), QStringLiteral("rubro"));
    agregarCampo(QStringLiteral("Dirección"), QStringLiteral("direccion"));
    agregarCampo(QStringLiteral("CUIT"), QStringLiteral("cuit"), false, int(Teclado::number));
    // The choice is mirrored into m_condicion, which submit() reads; setting the drop-down from
    // code would not update it.
    m_condicionIva = new CondicionIvaDropdown(
        std::nullopt, [this](std::optional<CondicionIva> c) { m_condicion = c; }, std::nullopt, m_contenido);
    col->addWidget(m_condicionIva);
    col->addSpacing(kEntreCampos);
    agregarCampo(QStringLiteral("Celular"), QStringLiteral("telefono_contacto"), false, int(Teclado::phone));
}

void RegisterScreen::construirDatosDeAcceso() {
    using Teclado = AppTextField::KeyboardType;
    agregarSeccion(QStringLiteral("Datos de acceso"));
    agregarCampo(QStringLiteral("Tu nombre"), QStringLiteral("name"));
    agregarCampo(QStringLiteral("Email"), QStringLiteral("email"), false, int(Teclado::email));
    agregarCampo(QStringLiteral("Contraseña"), QStringLiteral("password"), true);
    agregarCampo(QStringLiteral("Repetir contraseña"), QStringLiteral("password_confirmation"), true);
}

AppTextField* RegisterScreen::agregarCampo(const QString& etiquetaCampo, const QString& clave, bool oculto,
                                           std::optional<int> teclado) {
    AppTextField::Options o;
    o.label = etiquetaCampo;
    o.obscured = oculto;
    // `teclado` is a KeyboardType passed as an int; without one the default of the options stands.
    if (teclado) o.keyboardType = static_cast<AppTextField::KeyboardType>(*teclado);
    o.keyboardAction = AppTextField::KeyboardAction::next;
    auto* campo = new AppTextField(std::move(o), m_contenido);
    campo->setObjectName(clave);
    auto* col = static_cast<QVBoxLayout*>(m_contenido->layout());
    col->addWidget(campo);
    col->addSpacing(kEntreCampos);
    // The list is what campo() searches and mostrarErrores() walks, so a field left out of it
    // would neither be sent nor show an error.
    m_campos.append({clave, campo});
    return campo;
}

AppTextField* RegisterScreen::campo(const QString& clave) const {
    for (const auto& [k, c] : m_campos) {
        if (k == clave) return c;
    }
    return nullptr;
}

// An unknown key gives an empty text and no failure, so the keys used in submit() must match those
// given to agregarCampo() letter by letter.
QString RegisterScreen::texto(const char* clave) const {
    const AppTextField* c = campo(QString::fromLatin1(clave));
    return c ? c->text() : QString();
}

void RegisterScreen::submit() {
    // A second press while a registration is under way would send it twice.
    if (m_crear->isBusy()) return;
    if (!m_condicion) {
        // The contract is looked at only once a condition was chosen.
        ValidationErrors errores({{QStringLiteral("condicion_iva"), kElegiCondicion}},
                                 ValidationErrors::mensajeRevisarDatos());
        // Replaces the whole set of errors, so field messages from an earlier attempt go away and
        // only the VAT one is shown.
        mostrarErrores(std::move(errores));
        mostrarSnack(ValidationErrors::mensajeRevisarDatos());
        return;
    }
    if (!m_aceptado) {
        m_errorDeContrato = true;
        m_contrato->setError(kErrorContrato);
        return;
    }
    // Both choices are made: the messages of the last attempt are cleared before the new one
    // starts.
    mostrarErrores(std::nullopt);
    TenantRegistrationData datos;
    datos.nombreComercio = texto("nombre_comercio").trimmed();
    datos.titular = texto("titular").trimmed();
    datos.rubro = texto("rubro").trimmed();
    datos.direccion = texto("direccion").trimmed();
    datos.cuit = texto("cuit").trimmed();
    // Safe to dereference only because the missing choice returned above.
    datos.condicionIva = *m_condicion;
    datos.telefonoContacto = texto("telefono_contacto").trimmed();
    datos.name = texto("name").trimmed();
    datos.email = texto("email").trimmed();
    // Passwords go as typed, since a space at either end may be part of them; the other texts are
    // trimmed.
    datos.password = texto("password");
    datos.passwordConfirmation = texto("password_confirmation");
    // Nothing is read from the call here: success and failure both arrive through
    // alCambiarSesion().
    lanzar(m_ref.read(authControllerProvider.notifier()).registrar(std::move(datos)));
}

void RegisterScreen::mostrarErrores(std::optional<ValidationErrors> errores) {
    m_errores = std::move(errores);
    const auto mensaje = [this](const QString& clave) -> std::optional<QString> {
        return m_errores ? m_errores->forField(clave) : std::nullopt;
    };
    // Every field is written, not only the failing ones: an empty text removes an old message.
    // With errors for "cuit" alone, "cuit" gets its message and the rest are blanked.
    for (const auto& [clave, c] : std::as_const(m_campos)) c->setErrorText(mensaje(clave).value_or(QString()));
    m_condicionIva->setError(mensaje(QStringLiteral("condicion_iva")));
}

// Rethrowing is how the type behind an exception_ptr is found out. A null pointer, or an exception
// that is not an ApiError, falls through to the general message at the end.
ValidationErrors RegisterScreen::erroresDeRegistro(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ApiError& api) {
        // Tested before the status, which means something only when the server answered.
        if (!api.hasResponse())
            return ValidationErrors({}, QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión."));
        // 429 is HTTP's "Too Many Requests". Like the case above it carries no field errors, so
        // the text appears only in the snack bar.
        if (api.status() == 429)
            return ValidationErrors({}, QStringLiteral("Demasiados intentos. Esperá un minuto y probá de nuevo."));
        return ValidationErrors::fromRequestError(api);
    } catch (...) {
    }
    return ValidationErrors({}, QStringLiteral("No pudimos crear tu negocio. Probá de nuevo."));
}

void RegisterScreen::alCambiarSesion(const Sesion& nueva) {
    AppNavigator* nav = navegador();
    // The session can also change when this page is not the open one, and a loading state is not
    // an outcome yet; in both cases nothing is done.
    if (!nav || !abierta() || nueva.isLoading()) return;
    if (nueva.hasError()) {
        ValidationErrors errores = erroresDeRegistro(nueva.error());
        // Taken before the errors are moved away on the next line.
        const QString general = errores.message();
        mostrarErrores(std::move(errores));
        mostrarSnack(general);
        return;
    }
    const auto* usuario = nueva.valueOrNull();
    // Two levels of absence: a null pointer means the session has no value, an empty optional
    // means it has no user. Neither is a finished registration, so the form stays.
    if (!usuario || !usuario->has_value()) return;
    nav->resetTo({crearPagina(Pantalla::inicio)});
}
