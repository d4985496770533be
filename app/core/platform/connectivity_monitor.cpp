/*
 * Queries the connection kinds through one plug-in channel and relays changes from another,
 * turning both payloads into string lists.
 */
#include "core/platform/connectivity_monitor.h"

#include "core/platform/platform_call.h"

#include <engine/plugin_channels.h>

// An empty list gives false, like one holding just "none"; "none" with "vpn" gives true.
bool ConnectivityMonitor::hasConnection(const QStringList& kinds) {
    for (const QString& kind : kinds)
        if (kind != QLatin1String("none")) return true;
    return false;
}

PlatformConnectivityMonitor::PlatformConnectivityMonitor(QObject* parent) : ConnectivityMonitor(parent) {
    engine::EventChannel(QString::fromLatin1(engine::plugins::kConnectivityEventsChannel))
        .listen(this, [this](const QVariant& event) { emit changed(event.toStringList()); });
}

QCoro::Task<QStringList> PlatformConnectivityMonitor::check() {
    const QVariant answer = co_await invokePlatformMethod(QString::fromLatin1(engine::plugins::kConnectivityChannel),
                                                          QString::fromLatin1(engine::plugins::kConnectivityCheck));
    // An answer that cannot convert becomes an empty list, which hasConnection takes as no
    // connection.
    co_return answer.toStringList();
}
