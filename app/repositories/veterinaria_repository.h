#pragma once
// The one gateway of the clinic's patient files: owners, pets, consultations and their prescription link,
// chronic medications, vaccine and deworming applications, attachments and the doses due. Online only: no
// local table, no queue, no retry; nothing is caught, every failure reaches the caller. Holds no state: every
// call is VeterinariaApiService's (the shape of repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/veterinaria_api_service.h"

class VeterinariaRepository : public Repositorio<VeterinariaApiService> {
public:
    using Repositorio::Repositorio;
};
