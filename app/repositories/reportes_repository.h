#pragma once
// The sales reports of a period, grouped as asked. Online only: every failure reaches the caller. The call is
// ReportesApiService's (the shape of repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/reportes_api_service.h"

class ReportesRepository : public Repositorio<ReportesApiService> {
public:
    using Repositorio::Repositorio;
};
