#pragma once
// The business's devices: the list, deactivating and reactivating one, and closing the open register of a
// device that is no longer available (the declared final cash in cents; the closed register as the backend
// answers it). Online only, no queue: every failure reaches the caller. Every call is DispositivosApiService's
// (the shape of repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/dispositivos_api_service.h"

class DispositivosRepository : public Repositorio<DispositivosApiService> {
public:
    using Repositorio::Repositorio;
};
