#include "services/presupuestos_api_service.h"

#include "core/json/json.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

namespace {

// "cliente_id" and "dias_validez" are always present, null when not given; notes of only blanks are null.
Json cuerpo(const DatosPresupuesto& datos) {
    const QString observaciones = datos.observaciones.trimmed();
    Json items = Json::array();
    for (const LineaPresupuesto& linea : datos.lineas) items.push_back(linea.toJson());
    return Json{{"cliente_id", rest::oNulo(datos.clienteId)},
                {"dias_validez", datos.diasValidez ? Json(*datos.diasValidez) : Json(nullptr)},
                {"observaciones", observaciones.isEmpty() ? Json(nullptr) : Json(observaciones)},
                {"descuento_porcentaje", datos.descuentoPorcentaje},
                {"items", std::move(items)}};
}

}  // namespace

PresupuestosApiService::PresupuestosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<PresupuestoModel>> PresupuestosApiService::listar() const {
    return rest::leido(m_client->get(QStringLiteral("/presupuestos"), rest::consulta({{"page", 1}})),
                       rest::pagina(&PresupuestoModel::fromJson));
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::presupuesto(id)), &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::crear(DatosPresupuesto datos) const {
    return rest::leido(m_client->post(QStringLiteral("/presupuestos"), cuerpo(datos)), &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::actualizar(QString id, DatosPresupuesto datos) const {
    return rest::leido(m_client->put(ApiEndpoints::presupuesto(id), cuerpo(datos)), &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::anular(QString id, QString motivo) const {
    return rest::leido(m_client->post(ApiEndpoints::presupuestoAnular(id), Json{{"motivo", motivo}}),
                       &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::duplicar(QString id) const {
    return rest::leido(m_client->post(ApiEndpoints::presupuestoDuplicar(id)), &PresupuestoModel::fromJson);
}

QCoro::Task<EnlacePresupuesto> PresupuestosApiService::enlace(QString id) const {
    return rest::leido(m_client->post(ApiEndpoints::presupuestoEnlace(id)), &EnlacePresupuesto::fromJson);
}

QCoro::Task<VentaModel> PresupuestosApiService::convertirAVenta(QString id, QString formaPago, QString deviceId) const {
    return rest::leido(m_client->post(ApiEndpoints::presupuestoConvertirVenta(id),
                                      Json{{"tipo_comprobante", "X"}, {"forma_pago", formaPago},
                                           {"device_id", deviceId}}),
                       &VentaModel::fromJson);
}
