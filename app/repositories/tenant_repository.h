#pragma once
// The business settings. After each change the caller refreshes the signed-in user so that it shows
// the new data. Every call is TenantApiService's (the shape of repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/tenant_api_service.h"

class TenantRepository : public Repositorio<TenantApiService> {
public:
    using Repositorio::Repositorio;
};
