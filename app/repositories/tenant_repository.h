#pragma once
// The business settings. After each change the caller refreshes the signed-in user so that it shows
// the new data.
#include "services/tenant_api_service.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class TenantRepository {
public:
    explicit TenantRepository(TenantApiService api);

    QCoro::Task<void> actualizarNombre(QString nombreComercio);
    QCoro::Task<void> actualizarImpresoraFiscal(QString nombreComercio, std::optional<QString> marca,
                                                std::optional<QString> puerto, std::optional<qint64> baudRate);
    // The address of the new logo ("logo_url", required text).
    QCoro::Task<QString> actualizarLogo(QByteArray bytes, QString fileName);

private:
    TenantApiService m_api;
};
