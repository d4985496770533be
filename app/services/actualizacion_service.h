#pragma once
// The check for a newer version of the application, and the opening of its download page.
#include "core/network/api_client.h"
#include "core/platform/url_launcher.h"
#include "models/info_version.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ActualizacionService {
public:
    // `baseUrl` and `opciones` are the shared client's: each check makes a client of its own with them.
    ActualizacionService(QString baseUrl, ApiClientOptions opciones, std::shared_ptr<UrlLauncher> launcher);

    // GET "/app-version" with "producto" and "plataforma", on a new client without the session token, so
    // it works signed out. Never throws: any failure is written to the debug log and answers none, as does
    // an answer that InfoVersion::desdeJson refuses.
    QCoro::Task<std::optional<InfoVersion>> consultar() const;

    // Opens the address in the system browser; whether it was opened. Never throws: an address that does
    // not parse, a refusal and a failure of the launcher answer false.
    QCoro::Task<bool> abrirDescarga(QString url) const;

private:
    QString m_baseUrl;
    ApiClientOptions m_opciones;
    std::shared_ptr<UrlLauncher> m_launcher;
};
