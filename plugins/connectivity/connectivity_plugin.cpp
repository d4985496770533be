#include "connectivity_plugin.h"

#include <engine/engine.h>
#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/plugin_registrar.h>

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTimer>

namespace {

using namespace engine;

// Kinds of the interfaces that are up, running and have an address (loopback aside).
QStringList kindsFromInterfaces() {
    bool ethernet = false, wifi = false, other = false;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack) || i.addressEntries().isEmpty())
            continue;
        switch (i.type()) {
        case QNetworkInterface::Ethernet: ethernet = true; break;
        case QNetworkInterface::Wifi: wifi = true; break;
        default: other = true; break;
        }
    }
    QStringList kinds;
    if (ethernet) kinds << QStringLiteral("ethernet");
    if (wifi) kinds << QStringLiteral("wifi");
    if (other) kinds << QStringLiteral("other");
    if (kinds.isEmpty()) kinds << QStringLiteral("none");
    return kinds;
}

// Reports the machine's connection kinds. Uses the system's network information when a backend is
// available and knows the reachability; otherwise looks at the network interfaces, polling them for changes.
class ConnectivityPlugin : public QObject {
public:
    explicit ConnectivityPlugin(PluginRegistrar* registrar)
        : QObject(registrar),
          m_events(QString::fromLatin1(plugins::kConnectivityEventsChannel), registrar->messenger()) {
        m_poll.setInterval(5000);
        connect(&m_poll, &QTimer::timeout, this, &ConnectivityPlugin::publishIfChanged);
        // The system's network information (its backends load D-Bus and GIO) is not needed for the first frame.
        if (Engine* engine = registrar->engine()) engine->afterFirstFrame(this, [this] { start(); });
        else start();

        PlatformChannel(QString::fromLatin1(plugins::kConnectivityChannel), registrar->messenger())
            .setMethodCallHandler(
                [this](const MethodCall& call, MethodReply reply) {
                    if (call.method != QLatin1String(plugins::kConnectivityCheck)) {
                        reply.notImplemented();
                        return;
                    }
                    start();
                    reply.success(currentKinds());
                },
                this);
    }

private:
    // Starts watching, once: the first call or the first frame, whichever comes first.
    void start() {
        if (m_started) return;
        m_started = true;
        if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
        m_info = QNetworkInformation::instance();
        if (m_info && !m_info->supports(QNetworkInformation::Feature::Reachability)) m_info = nullptr;
        if (m_info) {
            connect(m_info, &QNetworkInformation::reachabilityChanged, this, &ConnectivityPlugin::publishIfChanged);
            connect(m_info, &QNetworkInformation::transportMediumChanged, this,
                    &ConnectivityPlugin::publishIfChanged);
        }
        m_last = currentKinds();
    }

    bool backendKnows() const {
        return m_info && m_info->reachability() != QNetworkInformation::Reachability::Unknown;
    }

    QStringList currentKinds() {
        // Poll only while the system cannot tell us about changes.
        if (backendKnows()) m_poll.stop();
        else if (!m_poll.isActive()) m_poll.start();

        if (!backendKnows()) return kindsFromInterfaces();
        if (m_info->reachability() == QNetworkInformation::Reachability::Disconnected) return {QStringLiteral("none")};
        switch (m_info->transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet: return {QStringLiteral("ethernet")};
        case QNetworkInformation::TransportMedium::WiFi: return {QStringLiteral("wifi")};
        case QNetworkInformation::TransportMedium::Cellular: return {QStringLiteral("mobile")};
        case QNetworkInformation::TransportMedium::Bluetooth: return {QStringLiteral("bluetooth")};
        case QNetworkInformation::TransportMedium::Unknown: break;
        }
        // Connected, medium unknown: the interfaces tell which.
        QStringList kinds = kindsFromInterfaces();
        if (kinds == QStringList{QStringLiteral("none")}) kinds = {QStringLiteral("other")};
        return kinds;
    }

    void publishIfChanged() {
        const QStringList kinds = currentKinds();
        if (kinds == m_last) return;
        m_last = kinds;
        m_events.send(kinds);
    }

    EventChannel m_events;
    QNetworkInformation* m_info = nullptr;
    QTimer m_poll;
    QStringList m_last;
    bool m_started = false;
};

}  // namespace

extern "C" void morvantel_connectivity_register(engine::PluginRegistrar* registrar) {
    if (registrar) new ConnectivityPlugin(registrar);
}
