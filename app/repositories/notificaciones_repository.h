#pragma once
// The dashboard notices and the low-stock list. Failures reach the caller; the notices' provider turns
// them into the empty model.
#include "models/faltante_model.h"
#include "models/notificacion_model.h"
#include "services/notificaciones_api_service.h"

#include <QCoro/QCoroTask>

class NotificacionesRepository {
public:
    explicit NotificacionesRepository(NotificacionesApiService api);

    QCoro::Task<NotificacionesModel> listar() const;
    QCoro::Task<FaltantesModel> faltantes() const;

private:
    NotificacionesApiService m_api;
};
