/*
 * Hands each device operation straight to the API service and returns its task unawaited, so a
 * failure surfaces where the caller awaits.
 */
#include "repositories/dispositivos_repository.h"

#include <utility>

DispositivosRepository::DispositivosRepository(DispositivosApiService api) : m_api(std::move(api)) {}

QCoro::Task<QList<DispositivoModel>> DispositivosRepository::listar() { return m_api.listar(); }

QCoro::Task<void> DispositivosRepository::desactivar(QString id) { return m_api.desactivar(std::move(id)); }

QCoro::Task<void> DispositivosRepository::reactivar(QString id) { return m_api.reactivar(std::move(id)); }

// The declared amount goes on unchanged, with no check of its sign or range here.
QCoro::Task<CajaModel> DispositivosRepository::cerrarCaja(QString id, qint64 montoFinalDeclarado) {
    return m_api.cerrarCaja(std::move(id), montoFinalDeclarado);
}
