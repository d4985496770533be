/*
 * Turns each invoicing operation into one HTTP request and its answer into a typed record. The
 * methods share one shape: the client's pending request and a reader function go to a rest helper,
 * whose task is returned as it is. None of them is a coroutine, so their parameters end with the
 * call and whatever the request needs must be handed over to it. The client pointer is the only
 * state.
 */
#include "services/arca_api_service.h"

#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

ArcaApiService::ArcaApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<ArcaEstado> ArcaApiService::estado() const {
    return rest::leido(m_client->get(QStringLiteral("/arca/estado")), &ArcaEstado::fromJson);
}

QCoro::Task<std::optional<ArcaConfiguracionModel>> ArcaApiService::configuracion() const {
    // siEsObjeto in place of leido lets a missing configuration come back as an empty optional and
    // not as a failed reading.
    return rest::siEsObjeto(m_client->get(QStringLiteral("/arca/configuracion")), &ArcaConfiguracionModel::fromJson);
}

QCoro::Task<ArcaConfiguracionModel> ArcaApiService::guardar(ArcaConfiguracionValores valores) const {
    return rest::leido(m_client->put(QStringLiteral("/arca/configuracion"), valores.toJson()),
                       &ArcaConfiguracionModel::fromJson);
}

QCoro::Task<ArcaPedidoCertificado> ArcaApiService::pedidoCertificado() const {
    return rest::leido(m_client->post(QStringLiteral("/arca/pedido-certificado")), &ArcaPedidoCertificado::fromJson);
}

QCoro::Task<ArcaConfiguracionModel> ArcaApiService::subirCertificado(QString certificado) const {
    return rest::leido(m_client->post(QStringLiteral("/arca/certificado"), Json{{"certificado", certificado}}),
                       &ArcaConfiguracionModel::fromJson);
}

QCoro::Task<ArcaPruebaResultado> ArcaApiService::probar() const {
    return rest::leido(m_client->post(QStringLiteral("/arca/probar")), &ArcaPruebaResultado::fromJson);
}

QCoro::Task<ComprobanteArcaModel> ArcaApiService::facturar(QString ventaId) const {
    // The sale's id travels only in the path; the request has no body.
    return rest::leido(m_client->post(ApiEndpoints::ventaFacturar(ventaId)), &ComprobanteArcaModel::fromJson);
}

QCoro::Task<ArcaEnlaceFactura> ArcaApiService::enlaceFactura(QString ventaId) const {
    return rest::leido(m_client->post(ApiEndpoints::ventaFacturaEnlace(ventaId)), &ArcaEnlaceFactura::fromJson);
}
