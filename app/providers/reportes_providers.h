#pragma once
// The sales reports data of the screens: the repository, the grouping and the month shown, and the rows of
// that grouping and month. None is disposed when unwatched.
#include "core/state/state.h"
#include "models/reporte_fila_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "providers/periodo_mensual_providers.h"
#include "repositories/reportes_repository.h"
#include "services/reportes_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>

inline const auto reportesRepositoryProvider =
    Provider<ReportesRepository>([](Ref& ref) {
        return ReportesRepository(ReportesApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("reportesRepository"));

// The grouping shown, starting at the category; the reports screen sets it.
class ReporteTipoNotifier : public Notifier<TipoReporte> {
public:
    TipoReporte build(Ref&) override { return TipoReporte::rubro; }
};

inline const auto reporteTipoProvider = NotifierProvider<ReporteTipoNotifier>().named(QStringLiteral("reporteTipo"));

class ReporteMesNotifier : public MesNotifier {};

inline const auto reporteMesProvider = NotifierProvider<ReporteMesNotifier>().named(QStringLiteral("reporteMes"));

inline const auto reporteDataProvider =
    FutureProvider<QList<ReporteFilaModel>>([](Ref& ref) {
        const TipoReporte tipo = ref.watch(reporteTipoProvider);
        const PeriodoMensual periodo = periodoDelMes(ref.watch(reporteMesProvider));
        return delRepositorio(ref, reportesRepositoryProvider, &ReportesRepository::ventasPor, tipo, periodo.desde,
                              periodo.hasta);
    }).named(QStringLiteral("reporteData"));
