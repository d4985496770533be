#include "services/google_auth_service.h"

#include "services/deep_link_service.h"

#include <QDebug>

#include <stdexcept>
#include <utility>

GoogleAuthService::GoogleAuthService(QString baseUrl, std::shared_ptr<UrlLauncher> launcher)
    : m_baseUrl(std::move(baseUrl)), m_launcher(std::move(launcher)) {
    if (m_baseUrl.endsWith(QLatin1Char('/'))) m_baseUrl.chop(1);
    if (!m_launcher) throw std::invalid_argument("GoogleAuthService: falta el UrlLauncher");
}

QUrl GoogleAuthService::paginaDeIngreso(const QString& state) const {
    const QByteArray texto = m_baseUrl.toUtf8() + QByteArrayLiteral("/auth/google/redirect?producto=") +
                             QUrl::toPercentEncoding(QStringLiteral("veterinaria")) + QByteArrayLiteral("&state=") +
                             QUrl::toPercentEncoding(state);
    return QUrl::fromEncoded(texto, QUrl::TolerantMode);
}

QCoro::Task<void> GoogleAuthService::signInDesktop() const {
    const QUrl pagina = paginaDeIngreso(DeepLinkService::startAttempt());
    // Held by the frame: the service may be gone when the launcher answers.
    const std::shared_ptr<UrlLauncher> launcher = m_launcher;
    try {
        co_await launcher->launch(pagina);
    } catch (...) {
        // The address carries the attempt's value: it is not logged, nor the failure's text.
        qWarning("GoogleAuthService: no se pudo abrir el navegador para ingresar con Google");
    }
}
