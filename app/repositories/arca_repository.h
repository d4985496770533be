#pragma once
// The ARCA electronic-invoicing link: its status and configuration, the certificate, the connection test,
// and the invoice of a sale with its public link. Failures reach the caller, except the refusals of the
// connection test that the backend explains (see probar). Sale ids go into the paths unchanged. Every call but
// `probar` is ArcaApiService's (the shape of repositories/repositorio.h).
#include "models/arca_resultados.h"
#include "repositories/repositorio.h"
#include "services/arca_api_service.h"

#include <QCoro/QCoroTask>
#include <QString>

class ArcaRepository : public Repositorio<ArcaApiService> {
public:
    using Repositorio::Repositorio;

    // A passed test, or ok false with the backend's "message" when the answer to an error is a JSON object
    // carrying one (the test failed in an expected way). No answer, any other error body and a malformed
    // passed test reach the caller.
    QCoro::Task<ArcaPruebaResultado> probar() const;
};
