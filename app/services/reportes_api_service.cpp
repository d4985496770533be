/*
 * Fetches sales report rows between two dates; the report type only selects the path, so all
 * groupings share one query and one row reader.
 */
#include "services/reportes_api_service.h"

#include "core/json/json.h"
#include "core/network/rest.h"

#include <utility>

ReportesApiService::ReportesApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<ReporteFilaModel>> ReportesApiService::ventasPor(TipoReporte tipo, QDate desde, QDate hasta) const {
    return rest::leido(m_client->get(rutaDeTipoReporte(tipo), rest::consulta({{"desde", desde}, {"hasta", hasta}})),
                       rest::lista(&ReporteFilaModel::fromJson));
}
