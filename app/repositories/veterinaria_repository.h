#pragma once
// The one gateway of the clinic's patient files: owners, pets, consultations and their prescription link,
// chronic medications, vaccine and deworming applications, attachments and the doses due. Online only: no
// local table, no queue, no retry; nothing is caught, every failure reaches the caller. Holds no state.
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "services/veterinaria_api_service.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class VeterinariaRepository {
public:
    explicit VeterinariaRepository(VeterinariaApiService api);

    // The first page; "search" only when the text trimmed is not empty.
    QCoro::Task<PaginatedResponse<DuenoModel>> duenos(std::optional<QString> busqueda);
    QCoro::Task<DuenoModel> dueno(QString id);
    // The owner created together with the first pet; `dueno` itself is not changed.
    QCoro::Task<DuenoModel> crearDueno(const Json& dueno, const Json& mascota);
    QCoro::Task<DuenoModel> actualizarDueno(QString id, Json dueno);

    QCoro::Task<MascotaModel> crearMascota(QString duenoId, Json mascota);
    QCoro::Task<MascotaModel> mascota(QString id);
    QCoro::Task<MascotaModel> actualizarMascota(QString id, Json mascota);

    QCoro::Task<QList<ConsultaModel>> consultas(QString mascotaId);
    QCoro::Task<ConsultaModel> crearConsulta(QString mascotaId, Json consulta);
    QCoro::Task<ConsultaModel> consulta(QString id);
    QCoro::Task<ConsultaModel> actualizarConsulta(QString id, Json consulta);
    QCoro::Task<EnlaceRecetaModel> enlaceReceta(QString consultaId);
    QCoro::Task<void> anularEnlaceReceta(QString consultaId);

    QCoro::Task<QList<MedicacionModel>> medicaciones(QString mascotaId);
    QCoro::Task<void> crearMedicacion(QString mascotaId, Json medicacion);
    QCoro::Task<void> actualizarMedicacion(QString id, Json medicacion);

    QCoro::Task<QList<AplicacionModel>> aplicaciones(QString mascotaId);
    QCoro::Task<void> crearAplicacion(QString mascotaId, Json aplicacion);
    QCoro::Task<void> borrarAplicacion(QString id);

    QCoro::Task<QList<AdjuntoModel>> adjuntos(QString mascotaId);
    QCoro::Task<AdjuntoModel> subirAdjunto(QString mascotaId, QByteArray bytes, std::optional<QString> consultaId,
                                           std::optional<QString> descripcion, QString nombreArchivo);
    QCoro::Task<QByteArray> bajarAdjunto(QString id);
    QCoro::Task<void> borrarAdjunto(QString id);

    // `estado`: DosisPendientesModel::kPorVencer or kVencidas.
    QCoro::Task<DosisPendientesModel> dosisPendientes(QString estado);

private:
    VeterinariaApiService m_api;
};
