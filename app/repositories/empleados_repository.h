#pragma once
// The business's staff: the list, creating an employee, its permissions, commission, status and role, and the
// commission report of a period. Online only: every failure reaches the caller.
#include "models/comisiones_reporte_model.h"
#include "models/empleado_model.h"
#include "services/empleados_api_service.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class EmpleadosRepository {
public:
    explicit EmpleadosRepository(EmpleadosApiService api);

    QCoro::Task<QList<EmpleadoModel>> listar();
    QCoro::Task<EmpleadoModel> crear(QString name, QString email, QString password, QString role,
                                     std::optional<qint64> comisionPorcentaje);
    QCoro::Task<EmpleadoModel> cambiarPermisos(QString id, QList<QString> permisos);
    QCoro::Task<EmpleadoModel> cambiarComision(QString id, std::optional<qint64> porcentaje);
    QCoro::Task<EmpleadoModel> cambiarEstado(QString id, EstadoEmpleado estado);
    // `role` "admin_comercio" or "cajero".
    QCoro::Task<EmpleadoModel> cambiarRole(QString id, QString role);
    QCoro::Task<ComisionesReporteModel> comisiones(QDate desde, QDate hasta);

private:
    EmpleadosApiService m_api;
};
