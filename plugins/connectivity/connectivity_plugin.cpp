#include "connectivity_plugin.h"

#include <engine/engine.h>
#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/plugin_registrar.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPointer>
#include <QThread>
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
        case QNetworkInterface::Ethernet:
            ethernet = true;
            break;
        case QNetworkInterface::Wifi:
            wifi = true;
            break;
        default:
            other = true;
            break;
        }
    }
    QStringList kinds;
    if (ethernet) kinds << QStringLiteral("ethernet");
    if (wifi) kinds << QStringLiteral("wifi");
    if (other) kinds << QStringLiteral("other");
    if (kinds.isEmpty()) kinds << QStringLiteral("none");
    return kinds;
}

bool loadDefaultBackend() { return QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend(); }

QThread* g_networkInformationThread = nullptr;

// When the application object goes: a load still running (D-Bus on Linux) would otherwise meet the libraries'
// statics being torn down at exit and crash the ending program. A load that never returns is left behind.
void endNetworkInformationThread() {
    if (!g_networkInformationThread) return;
    g_networkInformationThread->quit();
    g_networkInformationThread->wait(QDeadlineTimer(5000));
}

// The thread the system's network information is loaded on and lives on, for as long as the application object
// (the backend is one for the process and delivers its changes on the thread that loaded it). Its backend may block:
// on Windows it is COM's Network List Manager, which makes this thread a single-threaded apartment that the thread's
// event loop pumps; a blocked load holds this thread only, never the GUI's.
QObject* networkInformationThread() {
    static QObject* context = [] {
        g_networkInformationThread = new QThread;
        g_networkInformationThread->setObjectName(QStringLiteral("morvantel-network-information"));
        auto* object = new QObject;
        object->moveToThread(g_networkInformationThread);
        g_networkInformationThread->start();
        qAddPostRoutine(&endNetworkInformationThread);
        return object;
    }();
    return context;
}

// Reports the machine's connection kinds. Uses the system's network information once its backend is loaded and
// knows the reachability; until then, and when there is none, looks at the network interfaces, polling them for
// changes.
class ConnectivityPlugin : public QObject {
public:
    ConnectivityPlugin(PluginRegistrar* registrar, bool (*loadBackend)())
        : QObject(registrar),
          m_loadBackend(loadBackend),
          m_events(QString::fromLatin1(plugins::kConnectivityEventsChannel), registrar->messenger()) {
        m_poll.setInterval(5000);
        connect(&m_poll, &QTimer::timeout, this, &ConnectivityPlugin::publishIfChanged);
        // The system's network information (its backends load D-Bus and GIO) is not needed for the first frame.
        if (Engine* engine = registrar->engine())
            engine->afterFirstFrame(this, [this] { start(); });
        else
            start();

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
    // Starts watching, once: the first call or the first frame, whichever comes first. The backend is loaded on
    // its own thread; what it says reaches this object on its thread, with the values.
    void start() {
        if (m_started) return;
        m_started = true;
        m_last = currentKinds();
        QPointer<ConnectivityPlugin> self(this);
        QMetaObject::invokeMethod(networkInformationThread(), [self, load = m_loadBackend] {
            QNetworkInformation* info = load() ? QNetworkInformation::instance() : nullptr;
            if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) return;
            const auto reachability = info->reachability();
            const auto medium = info->transportMedium();
            QMetaObject::invokeMethod(self, [self, info, reachability, medium] {
                if (self) self->useBackend(info, reachability, medium);
            });
        });
    }

    void useBackend(QNetworkInformation* info, QNetworkInformation::Reachability reachability,
                    QNetworkInformation::TransportMedium medium) {
        m_reachability = reachability;
        m_medium = medium;
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this](auto value) {
            m_reachability = value;
            publishIfChanged();
        });
        connect(info, &QNetworkInformation::transportMediumChanged, this, [this](auto value) {
            m_medium = value;
            publishIfChanged();
        });
        publishIfChanged();
    }

    bool backendKnows() const { return m_reachability != QNetworkInformation::Reachability::Unknown; }

    QStringList currentKinds() {
        // Poll only while the system cannot tell us about changes.
        if (backendKnows())
            m_poll.stop();
        else if (!m_poll.isActive())
            m_poll.start();

        if (!backendKnows()) return kindsFromInterfaces();
        if (m_reachability == QNetworkInformation::Reachability::Disconnected) return {QStringLiteral("none")};
        switch (m_medium) {
        case QNetworkInformation::TransportMedium::Ethernet:
            return {QStringLiteral("ethernet")};
        case QNetworkInformation::TransportMedium::WiFi:
            return {QStringLiteral("wifi")};
        case QNetworkInformation::TransportMedium::Cellular:
            return {QStringLiteral("mobile")};
        case QNetworkInformation::TransportMedium::Bluetooth:
            return {QStringLiteral("bluetooth")};
        case QNetworkInformation::TransportMedium::Unknown:
            break;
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

    bool (*m_loadBackend)();
    EventChannel m_events;
    QNetworkInformation::Reachability m_reachability = QNetworkInformation::Reachability::Unknown;
    QNetworkInformation::TransportMedium m_medium = QNetworkInformation::TransportMedium::Unknown;
    QTimer m_poll;
    QStringList m_last;
    bool m_started = false;
};

}  // namespace

extern "C" void morvantel_connectivity_register(engine::PluginRegistrar* registrar) {
    morvantel_connectivity_register_with_backend(registrar, &loadDefaultBackend);
}

extern "C" void morvantel_connectivity_register_with_backend(engine::PluginRegistrar* registrar,
                                                             bool (*loadBackend)()) {
    if (registrar && loadBackend) new ConnectivityPlugin(registrar, loadBackend);
}
