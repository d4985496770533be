#pragma once
// The staff data of the screens: the repository, the list of employees, the month of the commission report and
// the report of that month. None is disposed when unwatched; the screens invalidate the list they changed.
#include "core/state/state.h"
#include "models/comisiones_reporte_model.h"
#include "models/empleado_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "providers/periodo_mensual_providers.h"
#include "repositories/empleados_repository.h"
#include "services/empleados_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>

inline const auto empleadosRepositoryProvider =
    Provider<EmpleadosRepository>([](Ref& ref) {
        return EmpleadosRepository(EmpleadosApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("empleadosRepository"));

inline const auto empleadosListProvider =
    FutureProvider<QList<EmpleadoModel>>([](Ref& ref) {
        return delRepositorio(ref, empleadosRepositoryProvider, &EmpleadosRepository::listar);
    }).named(QStringLiteral("empleadosList"));

// The month of the commission report; it lives as long as the application.
class ComisionesMesNotifier : public MesNotifier {};

inline const auto comisionesMesProvider =
    NotifierProvider<ComisionesMesNotifier>().named(QStringLiteral("comisionesMes"));

inline const auto comisionesReporteProvider =
    FutureProvider<ComisionesReporteModel>([](Ref& ref) {
        const PeriodoMensual periodo = periodoDelMes(ref.watch(comisionesMesProvider));
        return delRepositorio(ref, empleadosRepositoryProvider, &EmpleadosRepository::comisiones, periodo.desde,
                              periodo.hasta);
    }).named(QStringLiteral("comisionesReporte"));
