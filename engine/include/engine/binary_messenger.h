#pragma once
// The process-wide message hub behind every platform channel. One per process, so that tests can
// register fake handlers on the real channel names without a host or an engine.
#include "engine/export.h"
#include "engine/method_channel.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace engine {

class ENGINE_EXPORT BinaryMessenger : public QObject {
    Q_OBJECT
public:
    static BinaryMessenger& instance();

    // Plug-in side. An empty handler removes the channel's handler. With an owner, the handler goes away
    // when the owner is destroyed (and only if it is still the owner's handler by then).
    void setMethodCallHandler(const QString& channel, MethodCallHandler handler, QObject* owner = nullptr);
    bool hasMethodCallHandler(const QString& channel) const;

    // Application side. The handler runs on the event loop, never inside this call, and the answer reaches
    // onResult later still, on the UI thread. No handler: "not implemented" with code "MissingPluginException".
    // With a context, the answer is dropped once the context is destroyed.
    void invokeMethod(const QString& channel, const MethodCall& call, ResultCallback onResult = {},
                      QObject* context = nullptr);

    // Events pushed by a plug-in to every listener of the channel, in order, on the event loop.
    void sendEvent(const QString& channel, const QVariant& event);
    QMetaObject::Connection listenEvents(const QString& channel, QObject* context, EventListener listener);

private:
    BinaryMessenger();
    struct Entry {
        MethodCallHandler handler;
        QPointer<QObject> owner;
        bool owned = false;
        quint64 id = 0;
    };
    void dispatch(const QString& channel, const MethodCall& call, const MethodReply& reply);
    QObject* hub(const QString& channel);

    QHash<QString, Entry> m_handlers;
    QHash<QString, QObject*> m_hubs;
    quint64 m_nextId = 1;
};

}  // namespace engine
