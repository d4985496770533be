#pragma once
// Whether the machine has a network connection, and its changes, over the platform's connectivity monitor.
// Only "none" against any other connection kind matters here.
#include "core/platform/connectivity_monitor.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

class ConnectivityService : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityService(std::shared_ptr<ConnectivityMonitor> monitor, QObject* parent = nullptr);

    // True when a one-off query of the monitor reports a kind other than "none". A platform with no connectivity
    // backend at all (no plug-in answers the query, so nothing can ever be told) counts as connected: the
    // synchroniser would otherwise never run there. Any other failure of the query is thrown.
    QCoro::Task<bool> tieneConexion() const;

signals:
    // One per change notification of the monitor: whether the notified kinds hold one other than "none".
    void cambios(bool conectado);

private:
    std::shared_ptr<ConnectivityMonitor> m_monitor;
};
