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
#include <optional>

class ArcaApiService {
public:
    explicit ArcaApiService(std::shared_ptr<ApiClient> client);

    // GET "/arca/estado".
    QCoro::Task<ArcaEstado> estado() const;
    // GET "/arca/configuracion"; none when the answer is not a JSON object: the business has no configuration yet.
    QCoro::Task<std::optional<ArcaConfiguracionModel>> configuracion() const;
    // PUT "/arca/configuracion" with the form's values (ArcaConfiguracionValores::toJson; with `activo` set it
    // also switches invoicing on or off): the stored configuration.
    QCoro::Task<ArcaConfiguracionModel> guardar(ArcaConfiguracionValores valores) const;
    // POST "/arca/pedido-certificado", no body.
    QCoro::Task<ArcaPedidoCertificado> pedidoCertificado() const;
    // POST "/arca/certificado": "certificado", the text as pasted, untrimmed.
    QCoro::Task<ArcaConfiguracionModel> subirCertificado(QString certificado) const;
    // POST "/arca/probar", no body; a passed test (the repository reads the expected refusals).
    QCoro::Task<ArcaPruebaResultado> probar() const;
    // POST "/ventas/{id}/facturar", no body: the voucher as it now stands, also when ARCA did not authorise it.
    QCoro::Task<ComprobanteArcaModel> facturar(QString ventaId) const;
    // POST "/ventas/{id}/factura/enlace", no body.
    QCoro::Task<ArcaEnlaceFactura> enlaceFactura(QString ventaId) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
