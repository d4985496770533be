#pragma once
// The REST calls of the business settings (name, fiscal printer, logo).
#include "core/network/api_client.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class TenantApiService {
public:
    explicit TenantApiService(std::shared_ptr<ApiClient> client);

    // PUT "/tenant": "nombre_comercio".
    QCoro::Task<ApiResponse> actualizarNombre(QString nombreComercio) const;
    // PUT "/tenant": the name and the three printer keys, always present, null when missing.
    QCoro::Task<ApiResponse> actualizarImpresoraFiscal(QString nombreComercio, std::optional<QString> marca,
                                                       std::optional<QString> puerto,
                                                       std::optional<qint64> baudRate) const;
    // POST "/tenant/logo": multipart with one file part "logo" under the given file name.
    QCoro::Task<ApiResponse> actualizarLogo(QByteArray bytes, QString fileName) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
