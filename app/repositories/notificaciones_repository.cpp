/*
 * Returns the service's own tasks for the notices and the low-stock list, without awaiting or
 * catching anything.
 */
#include "repositories/notificaciones_repository.h"

#include <utility>

NotificacionesRepository::NotificacionesRepository(NotificacionesApiService api) : m_api(std::move(api)) {}

QCoro::Task<NotificacionesModel> NotificacionesRepository::listar() const { return m_api.listar(); }

QCoro::Task<FaltantesModel> NotificacionesRepository::faltantes() const { return m_api.faltantes(); }
