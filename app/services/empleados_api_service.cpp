/*
 * Reads and edits staff records over REST. Each method makes one request through the shared
 * client, and rest::leido turns the answer into models. The four edits of an existing employee go
 * to the same PUT address and differ only in the single key they send, so changing both role and
 * commission takes two requests, each yielding the record as answered.
 */
#include "services/empleados_api_service.h"

#include "core/json/json.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

EmpleadosApiService::EmpleadosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<EmpleadoModel>> EmpleadosApiService::listar() const {
    return rest::leido(m_client->get(QStringLiteral("/empleados")), rest::lista(&EmpleadoModel::fromJson));
}

QCoro::Task<EmpleadoModel> EmpleadosApiService::crear(QString name, QString email, QString password, QString role,
                                                      std::optional<qint64> comisionPorcentaje) const {
    // The commission key is present even without a value: nullopt is sent as null, whereas 0 is a
    // value and is sent as 0.
    return rest::leido(
        m_client->post(QStringLiteral("/empleados"), Json{{"name", name},
                                                          {"email", email},
                                                          {"password", password},
                                                          {"role", role},
                                                          {"comision_porcentaje", rest::oNulo(comisionPorcentaje)}}),
        &EmpleadoModel::fromJson);
}

QCoro::Task<EmpleadoModel> EmpleadosApiService::cambiarPermisos(QString id, QList<QString> permisos) const {
    // Starting from an explicit array makes an empty list go out as [] instead of null. The
    // caller's list is sent whole and in order, so it must hold the full set wanted, not just the
    // additions.
    Json slugs = Json::array();
    for (const QString& slug : permisos) slugs.push_back(slug);
    return rest::leido(m_client->put(ApiEndpoints::empleado(id), Json{{"permisos", std::move(slugs)}}),
                       &EmpleadoModel::fromJson);
}

QCoro::Task<EmpleadoModel> EmpleadosApiService::cambiarComision(QString id, std::optional<qint64> porcentaje) const {
    return rest::leido(
        m_client->put(ApiEndpoints::empleado(id), Json{{"comision_porcentaje", rest::oNulo(porcentaje)}}),
        &EmpleadoModel::fromJson);
}

QCoro::Task<EmpleadoModel> EmpleadosApiService::cambiarEstado(QString id, EstadoEmpleado estado) const {
    // The enum travels as the text textoDeEstadoEmpleado gives it, so that function fixes the
    // words sent.
    return rest::leido(m_client->put(ApiEndpoints::empleado(id), Json{{"status", textoDeEstadoEmpleado(estado)}}),
                       &EmpleadoModel::fromJson);
}

QCoro::Task<EmpleadoModel> EmpleadosApiService::cambiarRole(QString id, QString role) const {
    return rest::leido(m_client->put(ApiEndpoints::empleado(id), Json{{"role", role}}), &EmpleadoModel::fromJson);
}

QCoro::Task<ComisionesReporteModel> EmpleadosApiService::comisiones(QDate desde, QDate hasta) const {
    return rest::leido(
        m_client->get(QStringLiteral("/empleados/comisiones"), rest::consulta({{"desde", desde}, {"hasta", hasta}})),
        &ComisionesReporteModel::fromJson);
}
