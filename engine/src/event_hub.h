#pragma once
// One per event channel: the signal its listeners connect to.
#include <QObject>
#include <QVariant>

namespace engine::detail {

class EventHub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void received(const QVariant& value);
};

}  // namespace engine::detail
