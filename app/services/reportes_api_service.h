#pragma once
// The REST call of the sales reports (the shape of core/network/rest.h): the backend computes them.
#include "core/network/api_client.h"
#include "models/reporte_fila_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>

#include <memory>

class ReportesApiService {
public:
    explicit ReportesApiService(std::shared_ptr<ApiClient> client);

    // GET the grouping's path with "desde" and "hasta" as year-month-day: a plain JSON list, in the backend's
    // order.
    QCoro::Task<QList<ReporteFilaModel>> ventasPor(TipoReporte tipo, QDate desde, QDate hasta) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
