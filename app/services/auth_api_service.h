#pragma once
// The REST calls that open, restore, change and close a session. Each gives the client's answer as it
// came; reading it is the repository's job.
#include "core/network/api_client.h"
#include "models/tenant_registration_data.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class AuthApiService {
public:
    explicit AuthApiService(std::shared_ptr<ApiClient> client);

    // POST "/login": "email", "password", "device_name", "producto", then "tenant_id" only when given.
    QCoro::Task<ApiResponse> login(QString email, QString password, std::optional<QString> tenantId = std::nullopt) const;
    // POST "/auth/google/select-tenant": "ticket", "tenant_id", "device_name".
    QCoro::Task<ApiResponse> selectTenantForGoogle(QString ticket, QString tenantId) const;
    // POST "/register" with the registration body.
    QCoro::Task<ApiResponse> registrar(TenantRegistrationData datos) const;
    // GET "/me".
    QCoro::Task<ApiResponse> me() const;
    // PUT "/me": "name".
    QCoro::Task<ApiResponse> actualizarPerfil(QString name) const;
    // POST "/contrato/aceptar": "version".
    QCoro::Task<ApiResponse> aceptarContrato(QString version) const;
    // POST "/logout".
    QCoro::Task<ApiResponse> logout() const;
    // POST "/forgot-password": "email".
    QCoro::Task<ApiResponse> forgotPassword(QString email) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
