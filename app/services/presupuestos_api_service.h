#pragma once
// The REST calls of quotes (the shape of core/network/rest.h). Online only; every answer is read strictly into
// its records; failures are the client's (ApiError) or the record's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/network/api_client.h"
#include "models/presupuesto_linea.h"
#include "models/presupuesto_model.h"
#include "models/venta_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class PresupuestosApiService {
public:
    explicit PresupuestosApiService(std::shared_ptr<ApiClient> client);

    // GET "/presupuestos" with "page" = 1.
    QCoro::Task<PaginatedResponse<PresupuestoModel>> listar() const;
    // GET "/presupuestos/{id}".
    QCoro::Task<PresupuestoModel> ver(QString id) const;
    // POST "/presupuestos" with {"id", "cliente_id", "dias_validez", "observaciones", "descuento_porcentaje",
    // "items"}: "id" is the person's action (core/network/id_de_accion.h); `lineas` as LineaPresupuesto::deFormulario
    // made them, in the form's order; `observaciones` trimmed here.
    QCoro::Task<PresupuestoModel> crear(QString id, std::optional<QString> clienteId, std::optional<qint64> diasValidez,
                                        QList<LineaPresupuesto> lineas, QString observaciones,
                                        double descuentoPorcentaje) const;
    // PUT "/presupuestos/{id}" with the body of `crear` but its "id".
    QCoro::Task<PresupuestoModel> actualizar(QString id, std::optional<QString> clienteId,
                                             std::optional<qint64> diasValidez, QList<LineaPresupuesto> lineas,
                                             QString observaciones, double descuentoPorcentaje) const;
    // POST "/presupuestos/{id}/anular" with {"motivo"}.
    QCoro::Task<PresupuestoModel> anular(QString id, QString motivo) const;
    // POST "/presupuestos/{id}/duplicar" with {"id": `accionId`}, the person's action: the new copy.
    QCoro::Task<PresupuestoModel> duplicar(QString id, QString accionId) const;
    // POST "/presupuestos/{id}/enlace", no body.
    QCoro::Task<EnlacePresupuesto> enlace(QString id) const;
    // POST "/presupuestos/{id}/convertir-venta" with {"id": `accionId`, "tipo_comprobante": "X", "forma_pago",
    // "device_id"}: the sale made from the quote.
    QCoro::Task<VentaModel> convertirAVenta(QString id, QString accionId, QString formaPago, QString deviceId) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
