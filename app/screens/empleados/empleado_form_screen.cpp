/*
 * Builds the form for a new employee and sends it. The constructor adds the fields from top to
 * bottom to the column of the base page; guardar then checks them in order and stops at the first
 * problem with a message, before any request. The role is not read from the drop-down when saving:
 * m_rolElegido holds it, and the drop-down's change handler keeps it up to date.
 */
#include "screens/empleados/empleado_form_screen.h"

#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "models/user_model.h"
#include "providers/empleados_providers.h"
#include "screens/comun/pagina_de_formulario.h"
#include "screens/empleados/leer_comision.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The same width as kAnchoMaximo in columnaDePagina. They are separate constants, so both must
// change together for the staff pages to stay equally wide.
constexpr int kAnchoDePaginaDelPersonal = 560;

AppTextField* campo(const QString& etiqueta, const char* nombre, AppTextField::KeyboardType teclado, QWidget* padre,
                    bool oculto = false, const QString& pista = {}) {
    return campoDeFormulario({.label = etiqueta, .obscured = oculto, .keyboardType = teclado, .hint = pista}, nombre,
                             padre);
}

}  // namespace

EmpleadoFormScreen::EmpleadoFormScreen(QWidget* parent)
    : PaginaDeFormulario({.objectName = QStringLiteral("EmpleadoFormScreen"),
                          .titulo = QStringLiteral("Nuevo empleado"),
                          .anchoMaximo = kAnchoDePaginaDelPersonal,
                          .margen = Espacio::l,
                          .separacion = Espacio::l},
                         parent),
      m_rolElegido(UserModel::kRolCajero) {
    QVBoxLayout* col = columna();
    QWidget* padre = contenido();

    using T = AppTextField::KeyboardType;
    m_nombre = campo(QStringLiteral("Nombre"), "nombre", T::text, padre);
    m_email = campo(QStringLiteral("Email"), "email", T::email, padre);
    m_password = campo(QStringLiteral("Contraseña temporal"), "password", T::text, padre, true);
    col->addWidget(m_nombre);
    col->addWidget(m_email);
    // The password and its help text share a layout of their own so that they sit Espacio::xs
    // apart, instead of the Espacio::l that separates the fields of the page.
    auto* bloque = new QVBoxLayout;
    bloque->setSpacing(Espacio::xs);
    bloque->addWidget(m_password);
    auto* ayuda =
        etiquetaDeTema(QStringLiteral("El empleado va a poder cambiarla después desde su Perfil"),
                       AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoSecundario, padre, "ayudaPassword");
    ayuda->setWordWrap(true);
    ayuda->setContentsMargins(Espacio::m, 0, Espacio::m, 0);
    bloque->addWidget(ayuda);
    col->addLayout(bloque);

    auto* rol = new QVBoxLayout;
    rol->setSpacing(Espacio::xs);
    m_rol = new CampoDesplegable(QStringLiteral("Rol"), padre);
    m_rol->setObjectName(QStringLiteral("rol"));
    // QComboBox selects the first item it receives, and that happens before the handler below is
    // connected. The handler therefore misses it, and m_rolElegido has to start with this same
    // role. Changing the order of the items means changing that initial value too.
    m_rol->addItem(QStringLiteral("Empleado"), UserModel::kRolCajero);
    m_rol->addItem(QStringLiteral("Administrador"), UserModel::kRolAdminComercio);
    connect(m_rol, &QComboBox::currentIndexChanged, this, [this](int i) {
        // With no selection the index is -1, itemData gives an invalid QVariant and the text is
        // empty.
        const QString valor = m_rol->itemData(i).toString();
        if (!valor.isEmpty()) m_rolElegido = valor;  // a change without a value keeps the role
    });
    rol->addWidget(m_rol);
    col->addLayout(rol);

    m_comision = campo(QStringLiteral("Comisión sobre sus ventas (%)"), "comision", T::number, padre, false,
                       QStringLiteral("Vacío = sin comisión"));
    col->addWidget(m_comision);

    m_guardar = agregarBotonPrincipal(QStringLiteral("Guardar"), [this] { guardar(); });
}

void EmpleadoFormScreen::guardar() {
    // Stops a second press while a save is running, which could otherwise create the employee
    // twice.
    if (ocupado()) return;
    const QString name = m_nombre->text().trimmed();
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();  // as typed: blanks count
    // The name and e-mail are already trimmed, so blanks alone count as empty. A password of five
    // characters is refused and one of six passes.
    if (name.isEmpty() || email.isEmpty() || password.size() < 6) {
        mostrarSnack(kIncompleto);
        return;
    }
    // An empty optional means that the text was refused. A blank field is a different case, which
    // the field's hint offers as "sin comisión".
    const std::optional<ComisionLeida> comision = leerComision(m_comision->text());
    if (!comision) {
        mostrarSnack(kComisionFueraDeRango);
        return;
    }
    // The reload step captures nothing from the form and works on the container it is given, so it
    // does not depend on the page still being open. The error step does use the form, to show its
    // message.
    guardarYCerrar(
        this, m_ref,
        m_ref.read(empleadosRepositoryProvider).crear(name, email, password, m_rolElegido, comision->porcentaje),
        {.recargar = [](ProviderContainer& c) { c.invalidate(empleadosListProvider); }},
        [this](const std::exception_ptr& error) {
            mostrarSnack(QStringLiteral("No se pudo guardar: ") + mensajeDeFalloDeSolicitud(error));
        });
}
