/*
 * Creates, edits and follows quotes over REST, up to turning one into a sale. Creating and editing
 * share one body builder, so both send the same full set of fields and a new field is added in one
 * place. The other actions on a quote name it in the path and send at most a small body. Most
 * answers are read as the quote itself, but enlace yields a link record and convertirAVenta a
 * sale.
 */
#include "services/presupuestos_api_service.h"

#include "core/json/json.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

namespace {

// "cliente_id" and "dias_validez" are always present, null when not given; notes of only blanks are null.
Json cuerpo(const std::optional<QString>& clienteId, std::optional<qint64> diasValidez,
            const QList<LineaPresupuesto>& lineas, const QString& observaciones, double descuentoPorcentaje) {
    // Blanks are cut from both ends only: "  pago al retirar " is sent as "pago al retirar", and "
    // " ends up empty and so goes as null.
    const QString notas = observaciones.trimmed();
    Json items = Json::array();
    for (const LineaPresupuesto& linea : lineas) items.push_back(linea.toJson());
    // An edit must pass every value again, since an omitted client or validity goes as null rather
    // than being left out. The validity is tested for presence, not for its value, so 0 days is
    // sent as 0.
    return Json{{"cliente_id", rest::oNulo(clienteId)},
                {"dias_validez", diasValidez ? Json(*diasValidez) : Json(nullptr)},
                {"observaciones", notas.isEmpty() ? Json(nullptr) : Json(notas)},
                {"descuento_porcentaje", descuentoPorcentaje},
                {"items", std::move(items)}};
}

}  // namespace

PresupuestosApiService::PresupuestosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<PresupuestoModel>> PresupuestosApiService::listar() const {
    // The page is fixed at 1, so a caller gets the first page and whatever paging data comes with
    // it.
    return rest::leido(m_client->get(QStringLiteral("/presupuestos"), rest::consulta({{"page", 1}})),
                       rest::pagina(&PresupuestoModel::fromJson));
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::presupuesto(id)), &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::crear(QString id, std::optional<QString> clienteId,
                                                            std::optional<qint64> diasValidez,
                                                            QList<LineaPresupuesto> lineas, QString observaciones,
                                                            double descuentoPorcentaje) const {
    Json body{{"id", id}};
    // Merges the shared fields into the object that already holds the id. cuerpo must not gain an
    // "id" key of its own, because update would overwrite the caller's.
    body.update(cuerpo(clienteId, diasValidez, lineas, observaciones, descuentoPorcentaje));
    return rest::leido(m_client->post(QStringLiteral("/presupuestos"), std::move(body)), &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::actualizar(QString id, std::optional<QString> clienteId,
                                                                 std::optional<qint64> diasValidez,
                                                                 QList<LineaPresupuesto> lineas, QString observaciones,
                                                                 double descuentoPorcentaje) const {
    // Here the id goes in the path, and the body is the shared one without it.
    return rest::leido(m_client->put(ApiEndpoints::presupuesto(id),
                                     cuerpo(clienteId, diasValidez, lineas, observaciones, descuentoPorcentaje)),
                       &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::anular(QString id, QString motivo) const {
    return rest::leido(m_client->post(ApiEndpoints::presupuestoAnular(id), Json{{"motivo", motivo}}),
                       &PresupuestoModel::fromJson);
}

QCoro::Task<PresupuestoModel> PresupuestosApiService::duplicar(QString id, QString accionId) const {
    // The path names the quote to copy, while the body's "id" is the action's; swapping them would
    // ask for a copy of the wrong quote.
    return rest::leido(m_client->post(ApiEndpoints::presupuestoDuplicar(id), Json{{"id", accionId}}),
                       &PresupuestoModel::fromJson);
}

QCoro::Task<EnlacePresupuesto> PresupuestosApiService::enlace(QString id) const {
    return rest::leido(m_client->post(ApiEndpoints::presupuestoEnlace(id)), &EnlacePresupuesto::fromJson);
}

QCoro::Task<VentaModel> PresupuestosApiService::convertirAVenta(QString id, QString accionId, QString formaPago,
                                                                QString deviceId) const {
    // The receipt type is always "X" on this route, whatever the payment method. As in duplicar,
    // the body's "id" is the action's and the quote stays in the path.
    return rest::leido(
        m_client->post(
            ApiEndpoints::presupuestoConvertirVenta(id),
            Json{{"id", accionId}, {"tipo_comprobante", "X"}, {"forma_pago", formaPago}, {"device_id", deviceId}}),
        &VentaModel::fromJson);
}
