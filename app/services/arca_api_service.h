#pragma once
// The REST calls of the ARCA electronic-invoicing link (the shape of core/network/rest.h).
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"
#include "models/arca_resultados.h"
#include "models/comprobante_arca_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class ArcaApiService {
public:
    explicit ArcaApiService(std::shared_ptr<ApiClient> client);

    // GET "/arca/estado".
    QCoro::Task<ArcaEstado> estado() const;
    // GET "/arca/configuracion"; the raw answer (the repository reads "no configuration yet" out of it).
    QCoro::Task<ApiResponse> configuracion() const;
    // PUT "/arca/configuracion" with the form's values (ArcaConfiguracionValores::toJson).
    QCoro::Task<ArcaConfiguracionModel> guardar(Json body) const;
    // POST "/arca/pedido-certificado", no body.
    QCoro::Task<ArcaPedidoCertificado> pedidoCertificado() const;
    // POST "/arca/certificado": "certificado", the text as pasted.
    QCoro::Task<ArcaConfiguracionModel> subirCertificado(QString certificado) const;
    // POST "/arca/probar", no body; a passed test (the repository reads the expected refusals).
    QCoro::Task<ArcaPruebaResultado> probar() const;
    // POST "/ventas/{id}/facturar", no body.
    QCoro::Task<ComprobanteArcaModel> facturar(QString ventaId) const;
    // POST "/ventas/{id}/factura/enlace", no body.
    QCoro::Task<ArcaEnlaceFactura> enlaceFactura(QString ventaId) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
