#include "services/actualizacion_service.h"

#include "core/async/valor_o_si_falla.h"
#include "core/json/json.h"

#include <QDebug>
#include <QUrl>

#include <exception>
#include <stdexcept>
#include <utility>

ActualizacionService::ActualizacionService(QString baseUrl, ApiClientOptions opciones,
                                           std::shared_ptr<UrlLauncher> launcher)
    : m_baseUrl(std::move(baseUrl)), m_opciones(opciones), m_launcher(std::move(launcher)) {
    if (!m_launcher) throw std::invalid_argument("ActualizacionService: falta el UrlLauncher");
}

QCoro::Task<std::optional<InfoVersion>> ActualizacionService::consultar() const {
    QString fallo;
    try {
        // Its own client for this query alone: the check never carries the session's token.
        ApiClient client(m_baseUrl, m_opciones);
        const ApiResponse respuesta = co_await client.get(QStringLiteral("/app-version"),
                                                          {{QStringLiteral("producto"), QStringLiteral("veterinaria")},
                                                           {QStringLiteral("plataforma"), QStringLiteral("windows")}});
        co_return InfoVersion::desdeJson(respuesta.json());
    } catch (const std::exception& e) {
        fallo = QString::fromUtf8(e.what());
    } catch (...) {
        fallo = QStringLiteral("error desconocido");
    }
    // The text may carry the backend's own message: only its beginning is written.
    qDebug().noquote() << QStringLiteral("No se pudo consultar la versión: ") + textoParaElRegistro(fallo, 300);
    co_return std::nullopt;
}

QCoro::Task<bool> ActualizacionService::abrirDescarga(QString url) const {
    // Held by the frame: the service may be gone when the launcher answers.
    const std::shared_ptr<UrlLauncher> launcher = m_launcher;
    const QUrl direccion(url, QUrl::StrictMode);
    if (!direccion.isValid()) co_return false;
    co_return co_await valorOSiFalla([&] { return launcher->launch(direccion); }, false);
}
