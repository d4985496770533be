#pragma once
// The dashboard notices and the low-stock list. Failures reach the caller; the notices' provider turns
// them into the empty model. Both calls are NotificacionesApiService's (the shape of repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/notificaciones_api_service.h"

class NotificacionesRepository : public Repositorio<NotificacionesApiService> {
public:
    using Repositorio::Repositorio;
};
