#pragma once
// The REST calls of the business's staff (the shape of core/network/rest.h). Online only; answers are read
// strictly; failures are the client's (ApiError) or the record's (FormatoInvalido).
#include "core/network/api_client.h"
#include "models/comisiones_reporte_model.h"
#include "models/empleado_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class EmpleadosApiService {
public:
    explicit EmpleadosApiService(std::shared_ptr<ApiClient> client);

    // GET "/empleados": a plain JSON list.
    QCoro::Task<QList<EmpleadoModel>> listar() const;
    // POST "/empleados" with "name", "email", "password", "role", "comision_porcentaje" (null when none).
    QCoro::Task<EmpleadoModel> crear(QString name, QString email, QString password, QString role,
                                     std::optional<qint64> comisionPorcentaje) const;
    // PUT "/empleados/{id}" with "permisos" (the record answers them under "permissions").
    QCoro::Task<EmpleadoModel> cambiarPermisos(QString id, QList<QString> permisos) const;
    // PUT "/empleados/{id}" with "comision_porcentaje" (null when none).
    QCoro::Task<EmpleadoModel> cambiarComision(QString id, std::optional<qint64> porcentaje) const;
    // PUT "/empleados/{id}" with "status".
    QCoro::Task<EmpleadoModel> cambiarEstado(QString id, EstadoEmpleado estado) const;
    // PUT "/empleados/{id}" with "role".
    QCoro::Task<EmpleadoModel> cambiarRole(QString id, QString role) const;
    // GET "/empleados/comisiones" with "desde" and "hasta" as year-month-day.
    QCoro::Task<ComisionesReporteModel> comisiones(QDate desde, QDate hasta) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
