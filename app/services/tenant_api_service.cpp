/*
 * Sends changes of the business settings over the shared client, one request per method.
 * rest::sinCuerpo wraps the updates, whose answers are dropped, and rest::leido the logo upload,
 * whose answer yields one text. Failures are not caught here, so they reach whoever awaits the
 * task.
 */
#include "services/tenant_api_service.h"

#include "core/json/lectura.h"
#include "core/network/rest.h"

#include <utility>

TenantApiService::TenantApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<void> TenantApiService::actualizarNombre(QString nombreComercio) const {
    return rest::sinCuerpo(m_client->put(QStringLiteral("/tenant"), Json{{"nombre_comercio", nombreComercio}}));
}

QCoro::Task<void> TenantApiService::actualizarImpresoraFiscal(QString nombreComercio, std::optional<QString> marca,
                                                              std::optional<QString> puerto,
                                                              std::optional<qint64> baudRate) const {
    // Same path as actualizarNombre, told apart only by its keys. A missing value still travels:
    // marca none with baudRate 9600 sends a null impresora_fiscal_marca beside 9600.
    return rest::sinCuerpo(
        m_client->put(QStringLiteral("/tenant"), Json{{"nombre_comercio", nombreComercio},
                                                      {"impresora_fiscal_marca", rest::oNulo(marca)},
                                                      {"impresora_fiscal_puerto", rest::oNulo(puerto)},
                                                      {"impresora_fiscal_baud_rate", rest::oNulo(baudRate)}}));
}

QCoro::Task<QString> TenantApiService::actualizarLogo(QByteArray bytes, QString fileName) const {
    MultipartForm form;
    // The part carries no media type: the backend goes by the file's name.
    form.addFile(QStringLiteral("logo"), std::move(fileName), QByteArray(), std::move(bytes));
    return rest::leido(m_client->post(QStringLiteral("/tenant/logo"), std::move(form)),
                       [](const Json& r) { return leer::texto(r, "logo_url"); });
}
