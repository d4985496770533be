/*
 * Assembles the shared form and runs its save sequence. Fields go into a layout of their own, and
 * those with a body key are also listed in m_porClave, which lets the save clear old messages and
 * match the backend's errors to fields. Saving checks the name, asks the derived class for the
 * body, adds the flag and hands the result to enviar. While a save is under way, further calls to
 * guardar return at once.
 */
#include "screens/comun/formulario_de_tercero.h"

#include "core/navigation/app_navigator.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoMaximoDeFormularioDeTercero = 720;

}  // namespace

FormularioDeTercero::FormularioDeTercero(const Datos& datos, QWidget* parent)
    : PaginaDeFormulario({.objectName = datos.objectName,
                          .titulo = datos.titulo,
                          .anchoMaximo = kAnchoMaximoDeFormularioDeTercero,
                          .margen = Espacio::l,
                          .separacion = Espacio::m},
                         parent) {
    m_campos = columnaSinMargenes(nullptr, Espacio::m);
    // Placed in the page before the switch and the button, so fields that a derived constructor
    // adds later still appear above both.
    columna()->addLayout(m_campos);
    m_nombre = agregarCampo(QStringLiteral("Nombre"), "nombre", "nombre");
    // Tests whether a flag was given, not its value: an inactive record (false) still gets its
    // switch, turned off.
    if (datos.activo) columna()->addWidget(construirActivo(*datos.activo, contenido()));
    m_guardar = agregarBotonPrincipal(QStringLiteral("Guardar"), [this] { guardar(); });
}

QWidget* FormularioDeTercero::construirActivo(bool activo, QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(Espacio::xs, 0, Espacio::xs, 0);
    fila->addWidget(etiquetaDeTema(QStringLiteral("Activo"), AppFonts::estilo(Texto::destacado),
                                   AppTheme::Rol::textoPrincipal, w, "etiquetaActivo"),
                    1);
    m_activo = new Interruptor(w);
    m_activo->setObjectName(QStringLiteral("activo"));
    m_activo->setAccessibleName(QStringLiteral("Activo"));
    m_activo->setChecked(activo);
    fila->addWidget(m_activo);
    return w;
}

AppTextField* FormularioDeTercero::agregarCampo(const QString& etiqueta, const char* nombre, const char* clave,
                                                Lugar lugar, AppTextField::KeyboardType teclado, const QString& prefijo,
                                                const QString& pista) {
    auto* campo =
        campoDeFormulario({.label = etiqueta, .keyboardType = teclado, .prefix = prefijo, .hint = pista}, nombre);
    agregarControl(campo, lugar);
    // Controls added directly through agregarControl are not listed here, so they get no message
    // from mostrarErrores.
    m_porClave.push_back({QString::fromLatin1(clave), campo});
    return campo;
}

void FormularioDeTercero::agregarControl(QWidget* control, Lugar lugar) {
    // The first control opens a line whatever its place. After that, debajo, alLado, debajo gives
    // a line of two and then a line of one.
    if (lugar == Lugar::debajo || !m_ultimaLinea) {
        m_ultimaLinea = filaSinMargenes(nullptr, Espacio::m);
        m_campos->addLayout(m_ultimaLinea);
    }
    // Equal stretch shares the line's width evenly, and top alignment keeps neighbours level when
    // their heights differ.
    m_ultimaLinea->addWidget(control, 1, Qt::AlignTop);
}

void FormularioDeTercero::siNoVacio(Json& cuerpo, const char* clave, const AppTextField* campo) {
    const QString texto = campo->text().trimmed();
    // A blank field leaves its key out of the body altogether instead of sending an empty string.
    if (!texto.isEmpty()) cuerpo[clave] = texto.toStdString();
}

void FormularioDeTercero::guardar() {
    if (ocupado()) return;
    if (m_nombre->text().trimmed().isEmpty()) {
        mostrarSnack(kNombreObligatorio);
        return;
    }
    // cuerpo() is virtual and runs only after the name check; an empty result stops the save
    // before any earlier field message is cleared.
    std::optional<Json> c = cuerpo();
    if (!c) return;
    if (m_activo) (*c)["activo"] = m_activo->isChecked();
    for (const auto& [clave, campo] : std::as_const(m_porClave)) campo->setErrorText(QString());
    // The value returned by marcarOcupado() is captured by the success callback and so lives as
    // long as that callback does.
    alTerminar(
        enviar(std::move(*c)),
        [this, ocupado = marcarOcupado()] {
            if (AppNavigator* nav = navegador()) nav->remove(this);
        },
        [this](const std::exception_ptr& error) {
            mostrarSnack(QStringLiteral("Error al guardar: ") + mensajeDeFalloDeSolicitud(error));
            mostrarErrores(error);
        });
}

void FormularioDeTercero::mostrarErrores(const std::exception_ptr& error) {
    const ValidationErrors errores = ValidationErrors::fromRequestError(error);
    // Goes through the form's fields, not the errors: an error whose key matches no field sets
    // nothing here, and the snack shown before is its only notice.
    for (const auto& [clave, campo] : std::as_const(m_porClave))
        if (const std::optional<QString> mensaje = errores.forField(clave)) campo->setErrorText(*mensaje);
}
