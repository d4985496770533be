#pragma once
// Where the realtime server of the phone-pairing sessions is, derived from the backend base URL: a base
// URL beginning with "https" means a secure websocket on port 443, any other a plain one on port 8080,
// always on the base URL's host. Values only, no state.
#include <QString>
#include <QUrl>

class RealtimeConfig {
public:
    // The path of the channel authorisation, under the backend base URL.
    static constexpr const char* kRutaAutorizacion = "/broadcasting/auth";

    // This build's backend (MORVANTEL_API_BASE_URL) and application key (MORVANTEL_REALTIME_APP_KEY).
    RealtimeConfig();
    // `baseUrl` as ApiClient has it (ending in the API prefix; one trailing "/" is dropped).
    explicit RealtimeConfig(QString baseUrl, QString appKey = defaultAppKey());

    // The same server at another port than the rule's: a test server listens on a port of its own.
    RealtimeConfig conPuerto(int port) const;

    QString scheme() const;
    QString host() const;
    int port() const;
    const QString& baseUrl() const noexcept { return m_baseUrl; }
    const QString& appKey() const noexcept { return m_appKey; }

    // scheme://host:port/app/<key>?client=..&version=..&protocol=7
    QUrl connectionUrl() const;
    // The backend base URL followed by kRutaAutorizacion.
    QUrl authEndpoint() const;

    // The key of this build: it goes into the connection path in the clear (a public key of the
    // protocol, not a secret).
    static QString defaultAppKey();

private:
    bool isProduction() const;

    QString m_baseUrl;
    QString m_appKey;
    int m_port = 0;  // 0: the rule's
};
