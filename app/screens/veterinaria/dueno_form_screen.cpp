/*
 * Builds the owner form and turns what is typed into a single write. The optional owner given to
 * the constructor fixes the mode for the page's whole life: with one, the fields are filled from
 * it and the save updates that id; without one, a pet block is added and the pet travels in the
 * same create request. guardar() checks the owner's name, then the pet, then the pet's numbers
 * before it sends anything, and hands the write to guardarYCerrar with the providers to reload and
 * a handler for failures. The pet form and its controller are created together or not at all.
 */
#include "screens/veterinaria/dueno_form_screen.h"

#include "screens/veterinaria/campos_de_mascota.h"

#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/primary_button.h"
#include "models/mascota_textos.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/campos.h"
#include "sesion/usuario_actual.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using Teclado = CampoTexto::Teclado;

constexpr int kAnchoDelFormularioDeDueno = 760;

CampoTexto* campoDeDueno(const char* nombre, CampoTexto::Opciones o, QWidget* padre) {
    auto* c = new CampoTexto(std::move(o), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QLabel* tituloDeBloque(const QString& texto, QWidget* padre, const char* nombre) {
    return etiquetaDeTema(texto, AppFonts::estilo(Texto::encabezado), R::titulo, padre, nombre);
}

// An absent value shows as an empty field; on the way back cuerpoDelDueno() passes the field
// through textoONull.
QString textoDe(const std::optional<QString>& t) { return t.value_or(QString()); }

}  // namespace

// ---- DuenoFormScreen ------------------------------------------------------------------------------------------

DuenoFormScreen::DuenoFormScreen(std::optional<DuenoModel> dueno, QWidget* parent)
    : PaginaDeFormulario({.objectName = QStringLiteral("DuenoFormScreen"),
                          .titulo = dueno ? QStringLiteral("Datos del dueño") : QStringLiteral("Nuevo paciente"),
                          .anchoMaximo = kAnchoDelFormularioDeDueno},
                         parent),
      m_dueno(std::move(dueno)) {
    // The base is initialised before m_dueno, so the title could still test the parameter. It has
    // been moved from by now: the body must use m_dueno.
    QWidget* cuerpo = contenido();
    QVBoxLayout* col = columna();
    col->addWidget(tituloDeBloque(QStringLiteral("Dueño"), cuerpo, "tituloDueno"));
    col->addSpacing(Espacio::m);
    m_nombre = campoDeDueno("nombre", {.etiqueta = QStringLiteral("Nombre y apellido *")}, cuerpo);
    m_telefono = campoDeDueno("telefono",
                              {.etiqueta = QStringLiteral("Teléfono"),
                               .ayuda = QStringLiteral("Para avisarle por WhatsApp"),
                               .teclado = Teclado::phone},
                              cuerpo);
    m_direccion = campoDeDueno("direccion", {.etiqueta = QStringLiteral("Domicilio")}, cuerpo);
    m_email = campoDeDueno("email", {.etiqueta = QStringLiteral("Email"), .teclado = Teclado::email}, cuerpo);
    m_dni = campoDeDueno("dni", {.etiqueta = QStringLiteral("DNI")}, cuerpo);
    for (CampoTexto* c : {m_nombre, m_telefono, m_direccion, m_email, m_dni}) col->addWidget(c);
    // m_mascota and its controller stay null when editing, and guardar() relies on that to skip
    // the pet checks.
    if (m_dueno) {
        m_nombre->setText(m_dueno->nombre);
        m_telefono->setText(textoDe(m_dueno->telefono));
        m_direccion->setText(textoDe(m_dueno->direccion));
        m_email->setText(textoDe(m_dueno->email));
        m_dni->setText(textoDe(m_dueno->dniCuit));
    } else {
        construirMascota(cuerpo, col);
    }
    m_guardar = agregarBotonPrincipal(
        QStringLiteral("Guardar"), [this] { guardar(); }, Espera::guardando);
}

void DuenoFormScreen::construirMascota(QWidget* padre, QVBoxLayout* col) {
    col->addSpacing(Espacio::m);
    col->addWidget(tituloDeBloque(QStringLiteral("Mascota"), padre, "tituloMascota"));
    col->addSpacing(Espacio::xs);
    QLabel* nota = etiquetaDeTema(QStringLiteral("Las demás mascotas del dueño se agregan después, desde su ficha."),
                                  AppFonts::estilo(Texto::cuerpo), R::textoSecundario, padre, "notaMascotas");
    nota->setWordWrap(true);
    col->addWidget(nota);
    col->addSpacing(Espacio::m);
    // The form takes a raw pointer, so the controller has to exist first, and the page keeps it in
    // a unique_ptr.
    m_controladorDeMascota = std::make_unique<FormMascotaController>(std::nullopt);
    m_mascota = new FormMascota(m_controladorDeMascota.get(), false, false, padre);
    m_mascota->setObjectName(QStringLiteral("primeraMascota"));
    m_mascota->nombre()->setObjectName(QStringLiteral("nombreMascota"));  // the owner's is "nombre"
    col->addWidget(m_mascota);
    // Follows the session user, so a change of permission while the page is open reaches the form.
    // guardar() reads the flag back with conClinica() when it builds the pet's JSON.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_mascota->setConClinica(puede(u, Permiso::verHistoriaClinica));
    });
}

// Each key is written even when its field is empty, so on an update a cleared phone is still sent
// under "telefono" instead of being left out of the body.
Json DuenoFormScreen::cuerpoDelDueno() const {
    Json b = Json::object();
    b["nombre"] = m_nombre->text().trimmed().toStdString();
    b["telefono"] = jsonONulo(textoONull(m_telefono->text()));
    b["direccion"] = jsonONulo(textoONull(m_direccion->text()));
    b["email"] = jsonONulo(textoONull(m_email->text()));
    b["dni_cuit"] = jsonONulo(textoONull(m_dni->text()));
    return b;
}

void DuenoFormScreen::guardar() {
    // A second click while a save is running must not send the owner twice.
    if (ocupado()) return;
    if (m_nombre->text().trimmed().isEmpty()) {
        mostrarSnack(kFaltaNombre);
        return;
    }
    // Checked after the owner's name, so with both names missing only the owner's message is
    // shown.
    if (m_mascota && !m_controladorDeMascota->valido()) {
        mostrarSnack(kFaltaMascota);
        return;
    }
    // A weight or height that cannot be read is marked, not sent as none.
    if (m_mascota && !numerosLegibles(m_mascota->leerNumeros())) return;
    // The update sends the owner's keys alone; the create adds the pet's JSON. The controller is
    // dereferenced only in the create branch, where the constructor has made it.
    const VeterinariaRepository& repo = m_ref.read(veterinariaRepositoryProvider);
    auto escritura = m_dueno
                         ? repo.actualizarDueno(m_dueno->id, cuerpoDelDueno())
                         : repo.crearDueno(cuerpoDelDueno(), m_controladorDeMascota->toJson(m_mascota->conClinica()));
    // Copied out so that the reload callback captures nothing of the page. A new owner has no id
    // yet, so only the list is invalidated for it.
    const std::optional<QString> id = m_dueno ? std::optional<QString>(m_dueno->id) : std::nullopt;
    guardarYCerrar(this, m_ref, std::move(escritura),
                   {.recargar =
                        [id](ProviderContainer& c) {
                            c.invalidate(duenosProvider);
                            if (id) c.invalidate(duenoProvider(*id));
                        },
                    .devuelveElRegistro = true},
                   [this](const std::exception_ptr& error) {
                       // A refusal or no answer is told on the page; anything else is the application's to handle.
                       try {
                           std::rethrow_exception(error);
                       } catch (const ApiError&) {
                           mostrarSnack(mensajeDeFalloDeSolicitud(error));
                       }
                   });
}
