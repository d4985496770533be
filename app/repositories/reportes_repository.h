#pragma once
// The sales reports of a period, grouped as asked. Online only: every failure reaches the caller.
#include "models/reporte_fila_model.h"
#include "services/reportes_api_service.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>

class ReportesRepository {
public:
    explicit ReportesRepository(ReportesApiService api);

    QCoro::Task<QList<ReporteFilaModel>> ventasPor(TipoReporte tipo, QDate desde, QDate hasta);

private:
    ReportesApiService m_api;
};
