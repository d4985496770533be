#pragma once
// The REST calls of the business's devices (the shape of core/network/rest.h). Online only; closing another
// device's register carries no device id of this installation.
#include "core/network/api_client.h"
#include "models/caja_model.h"
#include "models/dispositivo_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class DispositivosApiService {
public:
    explicit DispositivosApiService(std::shared_ptr<ApiClient> client);

    // GET "/dispositivos": a plain JSON list.
    QCoro::Task<QList<DispositivoModel>> listar() const;
    // POST "/dispositivos/{id}/desactivar", no body.
    QCoro::Task<void> desactivar(QString id) const;
    // POST "/dispositivos/{id}/reactivar", no body.
    QCoro::Task<void> reactivar(QString id) const;
    // POST "/dispositivos/{id}/cerrar-caja" with "monto_final_declarado": the closed register.
    QCoro::Task<CajaModel> cerrarCaja(QString id, qint64 montoFinalDeclarado) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
