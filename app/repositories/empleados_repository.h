#pragma once
// The business's staff: the list, creating an employee, its permissions, commission, status and role
// ("admin_comercio" or "cajero"), and the commission report of a period. Online only: every failure reaches the
// caller. Every call is EmpleadosApiService's (the shape of repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/empleados_api_service.h"

class EmpleadosRepository : public Repositorio<EmpleadosApiService> {
public:
    using Repositorio::Repositorio;
};
