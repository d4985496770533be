#pragma once
// The business's devices: the list, deactivating and reactivating one, and closing the open register of a
// device that is no longer available. Online only, no queue: every failure reaches the caller.
#include "models/caja_model.h"
#include "models/dispositivo_model.h"
#include "services/dispositivos_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class DispositivosRepository {
public:
    explicit DispositivosRepository(DispositivosApiService api);

    QCoro::Task<QList<DispositivoModel>> listar();
    QCoro::Task<void> desactivar(QString id);
    QCoro::Task<void> reactivar(QString id);
    // The declared final cash in cents; the closed register as the backend answers it.
    QCoro::Task<CajaModel> cerrarCaja(QString id, qint64 montoFinalDeclarado);

private:
    DispositivosApiService m_api;
};
