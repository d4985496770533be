/*
 * Runs the page that creates or edits a pet. The fields work on the controller m_c, and a watch on
 * the current user switches the clinical ones. guardar() checks the name, then the numbers, then
 * builds the body and leaves the sending and closing to guardarYCerrar().
 */
#include "screens/veterinaria/mascota_form_screen.h"

#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/widgets/primary_button.h"
#include "providers/veterinaria_providers.h"
#include "sesion/usuario_actual.h"

#include <QVBoxLayout>

namespace {

constexpr int kAnchoDeFichaDeMascota = 760;

}  // namespace

// The base is built first, so the title reads `mascota` before it is moved; m_c is declared after
// m_mascota and can start from it.
MascotaFormScreen::MascotaFormScreen(QString duenoId, std::optional<MascotaModel> mascota, QWidget* parent)
    : PaginaDeFormulario(
          {.objectName = QStringLiteral("MascotaFormScreen"),
           .titulo = mascota ? QStringLiteral("Editar ") + mascota->nombre : QStringLiteral("Nueva mascota"),
           .anchoMaximo = kAnchoDeFichaDeMascota},
          parent),
      m_duenoId(std::move(duenoId)),
      m_mascota(std::move(mascota)),
      m_c(m_mascota) {
    m_form = new FormMascota(&m_c, false, esEdicion(), contenido());
    columna()->addWidget(m_form);
    m_guardar = agregarBotonPrincipal(
        QStringLiteral("Guardar"), [this] { guardar(); }, Espera::guardando);

    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_form->setConClinica(puede(u, Permiso::verHistoriaClinica));
    });
}

void MascotaFormScreen::guardar() {
    if (ocupado()) return;
    if (!m_c.valido()) {
        mostrarSnack(QStringLiteral("Falta el nombre de la mascota."), kDuracionDelAviso);
        return;
    }
    // Checked before the body is built: an unreadable weight or height ends the save with nothing
    // sent.
    if (!numerosLegibles(m_form->leerNumeros())) return;
    // Same permission that switches the clinical fields, read again so the body matches it.
    const bool conClinica = puede(m_ref.read(usuarioActualProvider), Permiso::verHistoriaClinica);
    const Json cuerpo = m_c.toJson(conClinica);
    const VeterinariaRepository& repo = m_ref.read(veterinariaRepositoryProvider);
    auto escritura = m_mascota ? repo.actualizarMascota(m_mascota->id, cuerpo) : repo.crearMascota(m_duenoId, cuerpo);
    // A new pet has no record to reload, only its owner's, and an empty owner id skips that too.
    auto recargar = [id = m_mascota ? std::optional<QString>(m_mascota->id) : std::nullopt,
                     duenoId = m_duenoId](ProviderContainer& c) {
        if (id) c.invalidate(mascotaProvider(*id));
        if (!duenoId.isEmpty()) c.invalidate(duenoProvider(duenoId));
    };
    guardarYCerrar(this, m_ref, std::move(escritura), {.recargar = recargar, .devuelveElRegistro = true},
                   [this](const std::exception_ptr& fallo) {
                       try {
                           std::rethrow_exception(fallo);
                       } catch (const ApiError& error) {
                           mostrarSnack(ValidationErrors::fromRequestError(error).message());
                       }
                       // Any other failure leaves this continuation and is logged, with no message here.
                   });
}
