#pragma once
// The REST calls under "/ventas" (the shape of core/network/rest.h). Every answer is read strictly into its
// record; failures are the client's (ApiError) or the record's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "models/estadistica_mensual_model.h"
#include "models/producto_mas_vendido_model.h"
#include "models/venta_estadisticas_model.h"
#include "models/venta_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VentasApiService {
public:
    explicit VentasApiService(std::shared_ptr<ApiClient> client);

    // POST "/ventas" with the body the repository built.
    QCoro::Task<VentaModel> crear(Json body) const;
    // GET "/ventas": "estado" only when given, then "page" = 1.
    QCoro::Task<PaginatedResponse<VentaModel>> listar(std::optional<QString> estado) const;
    // GET "/ventas/{id}".
    QCoro::Task<VentaModel> ver(QString id) const;
    // POST "/ventas/{id}/anular" with {"motivo"}: the voided sale.
    QCoro::Task<VentaModel> anular(QString id, QString motivo) const;
    // GET "/ventas/estadisticas".
    QCoro::Task<VentasEstadisticasModel> estadisticas() const;
    // GET "/ventas/estadisticas-mensuales": the answer's "meses", in the order received.
    QCoro::Task<QList<EstadisticaMensualModel>> estadisticasMensuales() const;
    // GET "/ventas/productos-mas-vendidos" with "periodo": the answer's "productos", in the order received.
    QCoro::Task<QList<ProductoMasVendidoModel>> productosMasVendidos(QString periodo) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
