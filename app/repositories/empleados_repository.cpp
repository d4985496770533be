/*
 * Passes staff operations to the API service without awaiting, caching or altering anything, so
 * results and failures reach the caller as the service gives them.
 */
#include "repositories/empleados_repository.h"

#include <utility>

EmpleadosRepository::EmpleadosRepository(EmpleadosApiService api) : m_api(std::move(api)) {}

QCoro::Task<QList<EmpleadoModel>> EmpleadosRepository::listar() { return m_api.listar(); }

// Without a commission the empty optional is passed on as it is; it is not turned into 0.
QCoro::Task<EmpleadoModel> EmpleadosRepository::crear(QString name, QString email, QString password, QString role,
                                                      std::optional<qint64> comisionPorcentaje) {
    return m_api.crear(std::move(name), std::move(email), std::move(password), std::move(role), comisionPorcentaje);
}

// The list is forwarded whole, without being merged here with the permissions the employee already
// has.
QCoro::Task<EmpleadoModel> EmpleadosRepository::cambiarPermisos(QString id, QList<QString> permisos) {
    return m_api.cambiarPermisos(std::move(id), std::move(permisos));
}

// An empty porcentaje is forwarded as empty, distinct from an explicit 0.
QCoro::Task<EmpleadoModel> EmpleadosRepository::cambiarComision(QString id, std::optional<qint64> porcentaje) {
    return m_api.cambiarComision(std::move(id), porcentaje);
}

QCoro::Task<EmpleadoModel> EmpleadosRepository::cambiarEstado(QString id, EstadoEmpleado estado) {
    return m_api.cambiarEstado(std::move(id), estado);
}

QCoro::Task<EmpleadoModel> EmpleadosRepository::cambiarRole(QString id, QString role) {
    return m_api.cambiarRole(std::move(id), std::move(role));
}

// The two dates are not compared or swapped here, so the caller must give them in order.
QCoro::Task<ComisionesReporteModel> EmpleadosRepository::comisiones(QDate desde, QDate hasta) {
    return m_api.comisiones(desde, hasta);
}
