#pragma once
// The REST calls of the dashboard notices and the low-stock list (the shape of core/network/rest.h).
#include "core/network/api_client.h"
#include "models/faltante_model.h"
#include "models/notificacion_model.h"

#include <QCoro/QCoroTask>

#include <memory>

class NotificacionesApiService {
public:
    explicit NotificacionesApiService(std::shared_ptr<ApiClient> client);

    // GET "/notificaciones".
    QCoro::Task<NotificacionesModel> listar() const;
    // GET "/articulos/stock-bajo".
    QCoro::Task<FaltantesModel> faltantes() const;

private:
    std::shared_ptr<ApiClient> m_client;
};
