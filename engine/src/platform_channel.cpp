/*
 * Passes messages along named channels. A channel object keeps only its name and a messenger and
 * hands each call on to that messenger. Events run through one hub per channel name, made on first
 * use by sender or listener, so either may come first; an event sent while nobody listens is lost.
 */
#include "engine/platform_channel.h"

#include "event_hub.h"

namespace engine {

QObject* BinaryMessenger::hub(const QString& channel) {
    auto it = m_hubs.find(channel);
    if (it == m_hubs.end()) it = m_hubs.insert(channel, new detail::EventHub(this));
    return *it;
}

void BinaryMessenger::sendEvent(const QString& channel, const QVariant& event) {
    emit static_cast<detail::EventHub*>(hub(channel))->received(event);
}

QMetaObject::Connection BinaryMessenger::listenEvents(const QString& channel, QObject* context,
                                                      EventListener listener) {
    auto* h = static_cast<detail::EventHub*>(hub(channel));
    // Queued, so the listener runs from the event loop of the context's thread, after sendEvent()
    // has returned. Destroying the context ends the connection; with a null context the hub stands
    // in, and it lasts until disconnected or the hub goes.
    return connect(
        h, &detail::EventHub::received, context ? context : h,
        [listener = std::move(listener)](const QVariant& value) { listener(value); }, Qt::QueuedConnection);
}

PlatformChannel::PlatformChannel(QString name, BinaryMessenger* messenger)
    : m_name(std::move(name)), m_messenger(messenger ? messenger : &BinaryMessenger::instance()) {}

void PlatformChannel::setMethodCallHandler(MethodCallHandler handler, QObject* owner) const {
    m_messenger->setMethodCallHandler(m_name, std::move(handler), owner);
}

void PlatformChannel::invokeMethod(const QString& method, const QVariant& argument, ResultCallback onResult,
                                   QObject* context) const {
    m_messenger->invokeMethod(m_name, MethodCall{method, argument}, std::move(onResult), context);
}

// Without a messenger the shared instance is used, so two such channels of equal name meet at one
// hub.
EventChannel::EventChannel(QString name, BinaryMessenger* messenger)
    : m_name(std::move(name)), m_messenger(messenger ? messenger : &BinaryMessenger::instance()) {}

void EventChannel::send(const QVariant& event) const { m_messenger->sendEvent(m_name, event); }

QMetaObject::Connection EventChannel::listen(QObject* context, EventListener listener) const {
    return m_messenger->listenEvents(m_name, context, std::move(listener));
}

}  // namespace engine
