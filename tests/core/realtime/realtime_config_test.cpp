// RealtimeConfig: the realtime server's address from the backend base URL.
#include "core/realtime/realtime_config.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

// One base URL with the scheme, host and port that the realtime address must take from it.
struct CasoDeBase {
    const char* baseUrl;
    const char* scheme;
    const char* host;
    int port;
};

TEST(RealtimeConfig, esquemaPuertoYHostSalenDeLaUrlBase) {
    // The port follows the scheme and not the base URL: https gives wss on 443 even with :8443
    // written, and http gives ws on 8080 even with :8000. The path and its trailing slash change
    // nothing.
    const CasoDeBase casos[] = {
        {"https://api.morvantel.example/api", "wss", "api.morvantel.example", 443},
        {"https://api.morvantel.example:8443/api/", "wss", "api.morvantel.example", 443},
        {"http://192.168.0.10:8000/api", "ws", "192.168.0.10", 8080},
        {"http://localhost/api", "ws", "localhost", 8080},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.baseUrl);
        const RealtimeConfig config(QString::fromLatin1(caso.baseUrl), QStringLiteral("abcdefghijklmnopqrstuv1"));
        EXPECT_EQ(config.scheme(), QLatin1String(caso.scheme));
        EXPECT_EQ(config.host(), QLatin1String(caso.host));
        EXPECT_EQ(config.port(), caso.port);

        // The finished URL must agree with the separate accessors, and it carries the
        // application's key as the last part of its path.
        const QUrl url = config.connectionUrl();
        EXPECT_EQ(url.scheme(), QLatin1String(caso.scheme));
        EXPECT_EQ(url.host(), QLatin1String(caso.host));
        EXPECT_EQ(url.port(), caso.port);
        EXPECT_EQ(url.path(), QStringLiteral("/app/abcdefghijklmnopqrstuv1"));
    }
}

TEST(RealtimeConfig, laConexionPideElProtocolo7YLaAutorizacionVaAlBackend) {
    const RealtimeConfig config(QStringLiteral("https://api.morvantel.example/api/"),
                                QStringLiteral("abcdefghijklmnopqrstuv1"));
    // The client's name and version only have to be present, so their values are free to change;
    // the protocol number is fixed.
    const QUrlQuery query(config.connectionUrl());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("protocol")), QStringLiteral("7"));
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("client")).isEmpty());
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("version")).isEmpty());
    // The base URL ends in a slash here, and the joined address still has a single one before
    // "broadcasting".
    EXPECT_EQ(config.authEndpoint().toString(), QStringLiteral("https://api.morvantel.example/api/broadcasting/auth"));

    // A test server on a port of its own keeps the rule's scheme and host.
    const QUrl local =
        RealtimeConfig(QStringLiteral("http://127.0.0.1:5000/api"), config.appKey()).conPuerto(6001).connectionUrl();
    EXPECT_EQ(local.scheme(), QStringLiteral("ws"));
    EXPECT_EQ(local.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(local.port(), 6001);
}

}  // namespace
