#pragma once
// The REST calls of the business settings: name, fiscal printer, logo (the shape of core/network/rest.h).
#include "core/network/api_client.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class TenantApiService {
public:
    explicit TenantApiService(std::shared_ptr<ApiClient> client);

    // PUT "/tenant": "nombre_comercio"; the answer is not read.
    QCoro::Task<void> actualizarNombre(QString nombreComercio) const;
    // PUT "/tenant": the name and the three printer keys, always present, null when missing; the answer is not read.
    QCoro::Task<void> actualizarImpresoraFiscal(QString nombreComercio, std::optional<QString> marca,
                                                std::optional<QString> puerto, std::optional<qint64> baudRate) const;
    // POST "/tenant/logo": multipart with one file part "logo" under the given file name; the address of the new
    // logo ("logo_url", required text).
    QCoro::Task<QString> actualizarLogo(QByteArray bytes, QString fileName) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
