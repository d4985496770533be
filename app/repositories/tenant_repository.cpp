/*
 * Sends the business name, fiscal printer and logo changes to the service, awaiting each one, so a
 * failed request surfaces from the awaiting coroutine.
 */
#include "repositories/tenant_repository.h"

#include "core/json/lectura.h"

#include <utility>

TenantRepository::TenantRepository(TenantApiService api) : m_api(std::move(api)) {}

QCoro::Task<void> TenantRepository::actualizarNombre(QString nombreComercio) {
    co_await m_api.actualizarNombre(std::move(nombreComercio));
}

// The business name travels with the printer's settings, so a caller changing only the printer
// still passes it.
QCoro::Task<void> TenantRepository::actualizarImpresoraFiscal(QString nombreComercio, std::optional<QString> marca,
                                                              std::optional<QString> puerto,
                                                              std::optional<qint64> baudRate) {
    co_await m_api.actualizarImpresoraFiscal(std::move(nombreComercio), std::move(marca), std::move(puerto), baudRate);
}

QCoro::Task<QString> TenantRepository::actualizarLogo(QByteArray bytes, QString fileName) {
    const auto respuesta = co_await m_api.actualizarLogo(std::move(bytes), std::move(fileName));
    // The result is the "logo_url" text read from the answer's JSON, not the answer itself.
    co_return leer::texto(respuesta.json(), "logo_url");
}
