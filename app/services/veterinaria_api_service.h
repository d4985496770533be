#pragma once
// The REST calls of the clinic records under "/veterinaria" (the shape of core/network/rest.h). Online only;
// the forms' maps are sent as they come; every answer is read strictly into its records; failures are the
// client's (ApiError) or the record's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "models/adjunto_model.h"
#include "models/aplicacion_model.h"
#include "models/consulta_model.h"
#include "models/dosis_pendiente_model.h"
#include "models/dueno_model.h"
#include "models/enlace_receta_model.h"
#include "models/mascota_model.h"
#include "models/medicacion_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VeterinariaApiService {
public:
    explicit VeterinariaApiService(std::shared_ptr<ApiClient> client);

    // GET "/veterinaria/duenos" with "page" = 1 and "search" = the trimmed text when it is not empty.
    QCoro::Task<PaginatedResponse<DuenoModel>> duenos(std::optional<QString> busqueda) const;
    QCoro::Task<DuenoModel> dueno(QString id) const;
    // POST "/veterinaria/duenos": the owner's keys, then "mascota" = the first pet.
    QCoro::Task<DuenoModel> crearDueno(const Json& dueno, const Json& mascota) const;
    QCoro::Task<DuenoModel> actualizarDueno(QString id, Json dueno) const;

    QCoro::Task<MascotaModel> crearMascota(QString duenoId, Json mascota) const;
    QCoro::Task<MascotaModel> mascota(QString id) const;
    QCoro::Task<MascotaModel> actualizarMascota(QString id, Json mascota) const;

    // The list under the answer's "data".
    QCoro::Task<QList<ConsultaModel>> consultas(QString mascotaId) const;
    QCoro::Task<ConsultaModel> crearConsulta(QString mascotaId, Json consulta) const;
    QCoro::Task<ConsultaModel> consulta(QString id) const;
    QCoro::Task<ConsultaModel> actualizarConsulta(QString id, Json consulta) const;
    // POST "/veterinaria/consultas/{id}/enlace" without a body.
    QCoro::Task<EnlaceRecetaModel> enlaceReceta(QString consultaId) const;
    QCoro::Task<void> anularEnlaceReceta(QString consultaId) const;

    // Plain JSON lists.
    QCoro::Task<QList<MedicacionModel>> medicaciones(QString mascotaId) const;
    QCoro::Task<void> crearMedicacion(QString mascotaId, Json medicacion) const;
    QCoro::Task<void> actualizarMedicacion(QString id, Json medicacion) const;
    QCoro::Task<QList<AplicacionModel>> aplicaciones(QString mascotaId) const;
    QCoro::Task<void> crearAplicacion(QString mascotaId, Json aplicacion) const;
    QCoro::Task<void> borrarAplicacion(QString id) const;

    QCoro::Task<QList<AdjuntoModel>> adjuntos(QString mascotaId) const;
    // Multipart: "archivo" (the bytes under the file's name, no media type of ours), "consulta_id" when
    // given, "descripcion" when given and not empty.
    QCoro::Task<AdjuntoModel> subirAdjunto(QString mascotaId, QByteArray bytes, std::optional<QString> consultaId,
                                           std::optional<QString> descripcion, QString nombreArchivo) const;
    // The raw bytes; none when the answer has no body.
    QCoro::Task<QByteArray> bajarAdjunto(QString id) const;
    QCoro::Task<void> borrarAdjunto(QString id) const;

    // GET "/veterinaria/vacunas" with "estado" alone: DosisPendientesModel::kPorVencer or kVencidas.
    QCoro::Task<DosisPendientesModel> dosisPendientes(QString estado) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
