#pragma once
// Quotes: the list, one quote, making and editing one, voiding, duplicating, its public link and turning it
// into a sale. Online only: no local copy, no queue, no retry; every failure reaches the caller.
#include "core/formato/paginated_response.h"
#include "models/presupuesto_linea.h"
#include "models/presupuesto_model.h"
#include "models/venta_model.h"
#include "services/presupuestos_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class PresupuestosRepository {
public:
    PresupuestosRepository(PresupuestosApiService api, SecureStorageService storage);

    // The first page.
    QCoro::Task<PaginatedResponse<PresupuestoModel>> listar();
    QCoro::Task<PresupuestoModel> ver(QString id);
    // `lineas` as LineaPresupuesto::deFormulario made them; `observaciones` is trimmed here.
    QCoro::Task<PresupuestoModel> crear(std::optional<QString> clienteId, std::optional<qint64> diasValidez,
                                        QList<LineaPresupuesto> lineas, QString observaciones,
                                        double descuentoPorcentaje);
    QCoro::Task<PresupuestoModel> actualizar(QString id, std::optional<QString> clienteId,
                                             std::optional<qint64> diasValidez, QList<LineaPresupuesto> lineas,
                                             QString observaciones, double descuentoPorcentaje);
    QCoro::Task<PresupuestoModel> anular(QString id, QString motivo);
    QCoro::Task<PresupuestoModel> duplicar(QString id);
    QCoro::Task<EnlacePresupuesto> enlace(QString id);
    // The sale made from the quote, always with a receipt of type "X"; the device id is read first.
    QCoro::Task<VentaModel> convertirAVenta(QString id, QString formaPago);

private:
    PresupuestosApiService m_api;
    SecureStorageService m_storage;
};
