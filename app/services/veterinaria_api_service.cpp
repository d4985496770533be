/*
 * Carries the clinic's owners, pets, consultations, medications, applied doses and attachments to
 * and from the backend, one request per method over the shared client. Records are created and
 * listed under their parent's id, then read, changed or deleted by their own. The methods are
 * plain functions that build the request and return the task of a rest helper, which reads a
 * record, a list or a page, passes raw bytes, or drops the body.
 */
#include "services/veterinaria_api_service.h"

#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

namespace {

// The search text trimmed, or none when nothing is left.
std::optional<QString> busquedaRecortada(const std::optional<QString>& busqueda) {
    // None and a text of spaces alone end the same way, as no search at all: "  luna " gives
    // "luna", and "   " gives none, so an empty filter is never sent.
    if (!busqueda) return std::nullopt;
    QString texto = busqueda->trimmed();
    if (texto.isEmpty()) return std::nullopt;
    return texto;
}

}  // namespace

VeterinariaApiService::VeterinariaApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<DuenoModel>> VeterinariaApiService::duenos(std::optional<QString> busqueda) const {
    return rest::leido(m_client->get(QStringLiteral("/veterinaria/duenos"),
                                     rest::consulta({{"page", 1}, {"search", busquedaRecortada(busqueda)}})),
                       rest::pagina(&DuenoModel::fromJson));
}

QCoro::Task<DuenoModel> VeterinariaApiService::dueno(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::vetDueno(id)), &DuenoModel::fromJson);
}

// The references are used only before the method returns, as it is no coroutine, so neither map
// has to outlive the call.
QCoro::Task<DuenoModel> VeterinariaApiService::crearDueno(const Json& dueno, const Json& mascota) const {
    Json cuerpo = dueno;  // a copy: the form keeps its own map
    // Written after the copy, so a "mascota" key already in the owner's map is replaced.
    cuerpo["mascota"] = mascota;
    return rest::leido(m_client->post(QStringLiteral("/veterinaria/duenos"), std::move(cuerpo)), &DuenoModel::fromJson);
}

QCoro::Task<DuenoModel> VeterinariaApiService::actualizarDueno(QString id, Json dueno) const {
    return rest::leido(m_client->put(ApiEndpoints::vetDueno(id), std::move(dueno)), &DuenoModel::fromJson);
}

// The owner's id goes in the path. Later calls for this pet take the pet's own id instead.
QCoro::Task<MascotaModel> VeterinariaApiService::crearMascota(QString duenoId, Json mascota) const {
    return rest::leido(m_client->post(ApiEndpoints::vetDuenoMascotas(duenoId), std::move(mascota)),
                       &MascotaModel::fromJson);
}

QCoro::Task<MascotaModel> VeterinariaApiService::mascota(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::vetMascota(id)), &MascotaModel::fromJson);
}

QCoro::Task<MascotaModel> VeterinariaApiService::actualizarMascota(QString id, Json mascota) const {
    return rest::leido(m_client->put(ApiEndpoints::vetMascota(id), std::move(mascota)), &MascotaModel::fromJson);
}

// This list is wrapped in an object under "data", unlike medications, applied doses and
// attachments, which go through rest::lista. Swapping the two readers would break the strict
// reading.
QCoro::Task<QList<ConsultaModel>> VeterinariaApiService::consultas(QString mascotaId) const {
    return rest::leido(m_client->get(ApiEndpoints::vetConsultas(mascotaId)),
                       rest::listaEn("data", &ConsultaModel::fromJson));
}

// Posts to the same path that consultas reads, so the id here is the pet's. The consultation's own
// id comes in the answer.
QCoro::Task<ConsultaModel> VeterinariaApiService::crearConsulta(QString mascotaId, Json consulta) const {
    return rest::leido(m_client->post(ApiEndpoints::vetConsultas(mascotaId), std::move(consulta)),
                       &ConsultaModel::fromJson);
}

QCoro::Task<ConsultaModel> VeterinariaApiService::consulta(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::vetConsulta(id)), &ConsultaModel::fromJson);
}

QCoro::Task<ConsultaModel> VeterinariaApiService::actualizarConsulta(QString id, Json consulta) const {
    return rest::leido(m_client->put(ApiEndpoints::vetConsulta(id), std::move(consulta)), &ConsultaModel::fromJson);
}

// The link hangs from the consultation's own path. Creating and cancelling it differ only in the
// HTTP verb, so a change of the suffix has to be made in both methods.
QCoro::Task<EnlaceRecetaModel> VeterinariaApiService::enlaceReceta(QString consultaId) const {
    return rest::leido(m_client->post(ApiEndpoints::vetConsulta(consultaId) + QStringLiteral("/enlace")),
                       &EnlaceRecetaModel::fromJson);
}

QCoro::Task<void> VeterinariaApiService::anularEnlaceReceta(QString consultaId) const {
    return rest::sinCuerpo(m_client->del(ApiEndpoints::vetConsulta(consultaId) + QStringLiteral("/enlace")));
}

QCoro::Task<QList<MedicacionModel>> VeterinariaApiService::medicaciones(QString mascotaId) const {
    return rest::leido(m_client->get(ApiEndpoints::vetMedicaciones(mascotaId)),
                       rest::lista(&MedicacionModel::fromJson));
}

// Nothing of the new record comes back, so a caller that needs its id or the stored values has to
// ask for medicaciones again. The same holds for actualizarMedicacion and crearAplicacion.
QCoro::Task<void> VeterinariaApiService::crearMedicacion(QString mascotaId, Json medicacion) const {
    return rest::sinCuerpo(m_client->post(ApiEndpoints::vetMedicaciones(mascotaId), std::move(medicacion)));
}

QCoro::Task<void> VeterinariaApiService::actualizarMedicacion(QString id, Json medicacion) const {
    return rest::sinCuerpo(m_client->put(ApiEndpoints::vetMedicacion(id), std::move(medicacion)));
}

QCoro::Task<QList<AplicacionModel>> VeterinariaApiService::aplicaciones(QString mascotaId) const {
    return rest::leido(m_client->get(ApiEndpoints::vetAplicaciones(mascotaId)),
                       rest::lista(&AplicacionModel::fromJson));
}

QCoro::Task<void> VeterinariaApiService::crearAplicacion(QString mascotaId, Json aplicacion) const {
    return rest::sinCuerpo(m_client->post(ApiEndpoints::vetAplicaciones(mascotaId), std::move(aplicacion)));
}

// Takes the id of the applied dose, not the pet's, although the list is asked for by pet.
QCoro::Task<void> VeterinariaApiService::borrarAplicacion(QString id) const {
    return rest::sinCuerpo(m_client->del(ApiEndpoints::vetAplicacion(id)));
}

QCoro::Task<QList<AdjuntoModel>> VeterinariaApiService::adjuntos(QString mascotaId) const {
    return rest::leido(m_client->get(ApiEndpoints::vetAdjuntos(mascotaId)), rest::lista(&AdjuntoModel::fromJson));
}

QCoro::Task<AdjuntoModel> VeterinariaApiService::subirAdjunto(QString mascotaId, QByteArray bytes,
                                                              std::optional<QString> consultaId,
                                                              std::optional<QString> descripcion,
                                                              QString nombreArchivo) const {
    MultipartForm form;
    // The file goes first, with no media type, then the fields; the client escapes the quotes and line breaks of
    // the file's name.
    form.addFile(QStringLiteral("archivo"), std::move(nombreArchivo), QByteArray(), std::move(bytes));
    // Only presence counts for this field: an empty id that was given is still sent, while an
    // empty descripcion is left out just like a missing one.
    if (consultaId) form.addField(QStringLiteral("consulta_id"), *consultaId);
    if (descripcion && !descripcion->isEmpty()) form.addField(QStringLiteral("descripcion"), *descripcion);
    return rest::leido(m_client->post(ApiEndpoints::vetAdjuntos(mascotaId), std::move(form)), &AdjuntoModel::fromJson);
}

QCoro::Task<QByteArray> VeterinariaApiService::bajarAdjunto(QString id) const {
    // The empty braces stand for no query. The format must be Bytes because the content is a file,
    // which is passed on untouched and not parsed as JSON.
    return rest::crudo(m_client->get(ApiEndpoints::vetAdjunto(id), {}, ResponseFormat::Bytes));
}

QCoro::Task<void> VeterinariaApiService::borrarAdjunto(QString id) const {
    return rest::sinCuerpo(m_client->del(ApiEndpoints::vetAdjunto(id)));
}

// The estado goes out unchecked, and the answer is one record, not a list.
QCoro::Task<DosisPendientesModel> VeterinariaApiService::dosisPendientes(QString estado) const {
    return rest::leido(m_client->get(QStringLiteral("/veterinaria/vacunas"), rest::consulta({{"estado", estado}})),
                       &DosisPendientesModel::fromJson);
}
