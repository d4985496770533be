#pragma once
// The one gateway of the clinic's patient files: owners, pets, consultations and their prescription link,
// chronic medications, vaccine and deworming applications, attachments and the doses due. Online only: no
// local table, no queue, no retry; nothing is caught, every failure reaches the caller. Holds no state: every
// call is VeterinariaApiService's (the shape of repositories/repositorio.h), but for the rules written below.
#include "repositories/repositorio.h"
#include "services/veterinaria_api_service.h"

class VeterinariaRepository : public Repositorio<VeterinariaApiService> {
public:
    using Repositorio::Repositorio;

    // The upload under the file's name made safe (AdjuntoModel::nombreDeArchivoDe): the name comes from the
    // user's disk and goes into a header of the request.
    QCoro::Task<AdjuntoModel> subirAdjunto(QString mascotaId, QByteArray bytes, std::optional<QString> consultaId,
                                           std::optional<QString> descripcion, QString nombreArchivo) const;
};
