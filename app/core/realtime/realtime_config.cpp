/*
 * Derives the websocket address and the authorisation endpoint from one base URL, computing them
 * anew at each call. The "https" prefix decides both scheme and default port, so an https base
 * leads to wss on 443 and an http one to ws on 8080.
 */
#include "core/realtime/realtime_config.h"

#include "core/network/api_client.h"
#include "morvantel/realtime_app_key.h"

#include <QUrlQuery>

#include <utility>

namespace {
// What the "client" and "version" query parameters name: our own client of the protocol.
constexpr auto kCliente = "morvantel-qt";
constexpr auto kVersionCliente = "1.0";
constexpr auto kProtocolo = "7";
}  // namespace

RealtimeConfig::RealtimeConfig() : RealtimeConfig(ApiClient::defaultBaseUrl()) {}

RealtimeConfig::RealtimeConfig(QString baseUrl, QString appKey)
    : m_baseUrl(std::move(baseUrl)), m_appKey(std::move(appKey)) {
    // Without this, appending a path that starts with "/" would give a double slash.
    if (m_baseUrl.endsWith(QLatin1Char('/'))) m_baseUrl.chop(1);
}

// Works on a copy, leaving this object unchanged; a port of 0 brings the default back.
RealtimeConfig RealtimeConfig::conPuerto(int port) const {
    RealtimeConfig otra = *this;
    otra.m_port = port;
    return otra;
}

QString RealtimeConfig::defaultAppKey() { return QStringLiteral(MORVANTEL_REALTIME_APP_KEY); }

bool RealtimeConfig::isProduction() const { return m_baseUrl.startsWith(QLatin1String("https")); }

QString RealtimeConfig::scheme() const { return isProduction() ? QStringLiteral("wss") : QStringLiteral("ws"); }

// A port written in the base URL is dropped here; only conPuerto overrides the default.
QString RealtimeConfig::host() const { return QUrl(m_baseUrl).host(); }

int RealtimeConfig::port() const {
    if (m_port != 0) return m_port;
    return isProduction() ? 443 : 8080;
}

QUrl RealtimeConfig::connectionUrl() const {
    QUrl url;
    url.setScheme(scheme());
    url.setHost(host());
    url.setPort(port());
    url.setPath(QStringLiteral("/app/") + m_appKey);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client"), QString::fromLatin1(kCliente));
    query.addQueryItem(QStringLiteral("version"), QString::fromLatin1(kVersionCliente));
    query.addQueryItem(QStringLiteral("protocol"), QString::fromLatin1(kProtocolo));
    url.setQuery(query);
    return url;
}

// Appending keeps the base URL's own path, such as "/api", which resolving an absolute path
// against it would replace.
QUrl RealtimeConfig::authEndpoint() const {
    // Joined as text, as ApiClient joins its paths.
    return QUrl::fromEncoded((m_baseUrl + QLatin1String(kRutaAutorizacion)).toUtf8(), QUrl::TolerantMode);
}
