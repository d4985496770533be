#pragma once
// Named channels over the process-wide messenger. A PlatformChannel carries method calls answered
// asynchronously; an EventChannel carries events that a plug-in pushes (by convention "<name>/events").
#include "engine/binary_messenger.h"
#include "engine/export.h"

namespace engine {

class ENGINE_EXPORT PlatformChannel {
public:
    explicit PlatformChannel(QString name, BinaryMessenger* messenger = nullptr);

    const QString& name() const { return m_name; }
    BinaryMessenger* messenger() const { return m_messenger; }

    // Plug-in side; an empty handler removes it. See BinaryMessenger::setMethodCallHandler for the owner.
    void setMethodCallHandler(MethodCallHandler handler, QObject* owner = nullptr) const;

    // Application side: the answer always arrives later on the event loop.
    void invokeMethod(const QString& method, const QVariant& argument = {}, ResultCallback onResult = {},
                      QObject* context = nullptr) const;

private:
    QString m_name;
    BinaryMessenger* m_messenger;
};

class ENGINE_EXPORT EventChannel {
public:
    explicit EventChannel(QString name, BinaryMessenger* messenger = nullptr);

    const QString& name() const { return m_name; }

    void send(const QVariant& event) const;
    // The listener runs on the event loop for every later event until the context is destroyed
    // or the connection is broken.
    QMetaObject::Connection listen(QObject* context, EventListener listener) const;

private:
    QString m_name;
    BinaryMessenger* m_messenger;
};

}  // namespace engine
