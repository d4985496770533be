/*
 * Passes the report type and the two dates unchanged to the service and returns its task.
 */
#include "repositories/reportes_repository.h"

#include <utility>

ReportesRepository::ReportesRepository(ReportesApiService api) : m_api(std::move(api)) {}

QCoro::Task<QList<ReporteFilaModel>> ReportesRepository::ventasPor(TipoReporte tipo, QDate desde, QDate hasta) {
    return m_api.ventasPor(tipo, desde, hasta);
}
