#include "repositories/veterinaria_repository.h"

#include <utility>

VeterinariaRepository::VeterinariaRepository(VeterinariaApiService api) : m_api(std::move(api)) {}

QCoro::Task<PaginatedResponse<DuenoModel>> VeterinariaRepository::duenos(std::optional<QString> busqueda) {
    return m_api.duenos(std::move(busqueda));
}

QCoro::Task<DuenoModel> VeterinariaRepository::dueno(QString id) { return m_api.dueno(std::move(id)); }

QCoro::Task<DuenoModel> VeterinariaRepository::crearDueno(const Json& dueno, const Json& mascota) {
    return m_api.crearDueno(dueno, mascota);
}

QCoro::Task<DuenoModel> VeterinariaRepository::actualizarDueno(QString id, Json dueno) {
    return m_api.actualizarDueno(std::move(id), std::move(dueno));
}

QCoro::Task<MascotaModel> VeterinariaRepository::crearMascota(QString duenoId, Json mascota) {
    return m_api.crearMascota(std::move(duenoId), std::move(mascota));
}

QCoro::Task<MascotaModel> VeterinariaRepository::mascota(QString id) { return m_api.mascota(std::move(id)); }

QCoro::Task<MascotaModel> VeterinariaRepository::actualizarMascota(QString id, Json mascota) {
    return m_api.actualizarMascota(std::move(id), std::move(mascota));
}

QCoro::Task<QList<ConsultaModel>> VeterinariaRepository::consultas(QString mascotaId) {
    return m_api.consultas(std::move(mascotaId));
}

QCoro::Task<ConsultaModel> VeterinariaRepository::crearConsulta(QString mascotaId, Json consulta) {
    return m_api.crearConsulta(std::move(mascotaId), std::move(consulta));
}

QCoro::Task<ConsultaModel> VeterinariaRepository::consulta(QString id) { return m_api.consulta(std::move(id)); }

QCoro::Task<ConsultaModel> VeterinariaRepository::actualizarConsulta(QString id, Json consulta) {
    return m_api.actualizarConsulta(std::move(id), std::move(consulta));
}

QCoro::Task<EnlaceRecetaModel> VeterinariaRepository::enlaceReceta(QString consultaId) {
    return m_api.enlaceReceta(std::move(consultaId));
}

QCoro::Task<void> VeterinariaRepository::anularEnlaceReceta(QString consultaId) {
    return m_api.anularEnlaceReceta(std::move(consultaId));
}

QCoro::Task<QList<MedicacionModel>> VeterinariaRepository::medicaciones(QString mascotaId) {
    return m_api.medicaciones(std::move(mascotaId));
}

QCoro::Task<void> VeterinariaRepository::crearMedicacion(QString mascotaId, Json medicacion) {
    return m_api.crearMedicacion(std::move(mascotaId), std::move(medicacion));
}

QCoro::Task<void> VeterinariaRepository::actualizarMedicacion(QString id, Json medicacion) {
    return m_api.actualizarMedicacion(std::move(id), std::move(medicacion));
}

QCoro::Task<QList<AplicacionModel>> VeterinariaRepository::aplicaciones(QString mascotaId) {
    return m_api.aplicaciones(std::move(mascotaId));
}

QCoro::Task<void> VeterinariaRepository::crearAplicacion(QString mascotaId, Json aplicacion) {
    return m_api.crearAplicacion(std::move(mascotaId), std::move(aplicacion));
}

QCoro::Task<void> VeterinariaRepository::borrarAplicacion(QString id) { return m_api.borrarAplicacion(std::move(id)); }

QCoro::Task<QList<AdjuntoModel>> VeterinariaRepository::adjuntos(QString mascotaId) {
    return m_api.adjuntos(std::move(mascotaId));
}

QCoro::Task<AdjuntoModel> VeterinariaRepository::subirAdjunto(QString mascotaId, QByteArray bytes,
                                                              std::optional<QString> consultaId,
                                                              std::optional<QString> descripcion,
                                                              QString nombreArchivo) {
    return m_api.subirAdjunto(std::move(mascotaId), std::move(bytes), std::move(consultaId), std::move(descripcion),
                              std::move(nombreArchivo));
}

QCoro::Task<QByteArray> VeterinariaRepository::bajarAdjunto(QString id) { return m_api.bajarAdjunto(std::move(id)); }

QCoro::Task<void> VeterinariaRepository::borrarAdjunto(QString id) { return m_api.borrarAdjunto(std::move(id)); }

QCoro::Task<DosisPendientesModel> VeterinariaRepository::dosisPendientes(QString estado) {
    return m_api.dosisPendientes(std::move(estado));
}
