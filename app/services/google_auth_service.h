#pragma once
// Starts a Google sign-in in the system browser; its answer comes back through DeepLinkService.
#include "core/platform/url_launcher.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

class GoogleAuthService {
public:
    // `baseUrl`: the backend's, as ApiClient has it (ending in the API prefix; one trailing "/" is dropped).
    GoogleAuthService(QString baseUrl, std::shared_ptr<UrlLauncher> launcher);

    // Starts an attempt: a fresh "state" replaces any earlier attempt's in DeepLinkService (before the first
    // suspension), then the browser opens "<base>/auth/google/redirect?producto=veterinaria&state=<value>".
    // Never fails: whether the browser opened is not read, and a failure to open it is only logged.
    QCoro::Task<void> signInDesktop() const;

    // The browser page of a sign-in attempt with that "state".
    QUrl paginaDeIngreso(const QString& state) const;

private:
    QString m_baseUrl;
    std::shared_ptr<UrlLauncher> m_launcher;
};
