#pragma once
// The ARCA electronic-invoicing link: its status and configuration, the certificate, the connection test,
// and the invoice of a sale with its public link. Failures reach the caller, except the refusals of the
// connection test that the backend explains (see probar). Sale ids go into the paths unchanged.
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"
#include "models/arca_resultados.h"
#include "models/comprobante_arca_model.h"
#include "services/arca_api_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class ArcaRepository {
public:
    explicit ArcaRepository(ArcaApiService api);

    QCoro::Task<ArcaEstado> estado() const;
    // None when the answer is not a JSON object: the business has no configuration yet.
    QCoro::Task<std::optional<ArcaConfiguracionModel>> configuracion() const;
    // Saves the form's values (with `activo` set it also switches invoicing on or off); the stored configuration.
    QCoro::Task<ArcaConfiguracionModel> guardar(ArcaConfiguracionValores valores) const;
    QCoro::Task<ArcaPedidoCertificado> pedidoCertificado() const;
    // The certificate as pasted, untrimmed.
    QCoro::Task<ArcaConfiguracionModel> subirCertificado(QString certificado) const;
    // A passed test, or ok false with the backend's "message" when the answer to an error is a JSON object
    // carrying one (the test failed in an expected way). No answer, any other error body and a malformed
    // passed test reach the caller.
    QCoro::Task<ArcaPruebaResultado> probar() const;
    // The voucher as it now stands, also when ARCA did not authorise it.
    QCoro::Task<ComprobanteArcaModel> facturar(QString ventaId) const;
    QCoro::Task<ArcaEnlaceFactura> enlaceFactura(QString ventaId) const;

private:
    ArcaApiService m_api;
};
