/*
 * Uploads an attachment to a pet's file: the other arguments are moved on as they came, but the
 * service gets the file name that AdjuntoModel::nombreDeArchivoDe returns, not the caller's text.
 */
#include "repositories/veterinaria_repository.h"

#include <utility>

QCoro::Task<AdjuntoModel> VeterinariaRepository::subirAdjunto(QString mascotaId, QByteArray bytes,
                                                              std::optional<QString> consultaId,
                                                              std::optional<QString> descripcion,
                                                              QString nombreArchivo) const {
    return api().subirAdjunto(std::move(mascotaId), std::move(bytes), std::move(consultaId), std::move(descripcion),
                              AdjuntoModel::nombreDeArchivoDe(nombreArchivo));
}
