/*
 * Reduces the monitor's connection kinds to a single bool, both on request and on each change,
 * using the same `hasConnection` test for the two.
 */
#include "services/connectivity_service.h"

#include "core/platform/platform_exception.h"

#include <optional>
#include <utility>

ConnectivityService::ConnectivityService(std::shared_ptr<ConnectivityMonitor> monitor, QObject* parent)
    : QObject(parent), m_monitor(std::move(monitor)) {
    connect(m_monitor.get(), &ConnectivityMonitor::changed, this,
            [this](const QStringList& tipos) { emit cambios(ConnectivityMonitor::hasConnection(tipos)); });
}

QCoro::Task<bool> ConnectivityService::tieneConexion() const {
    const std::shared_ptr<ConnectivityMonitor> monitor = m_monitor;  // the task may outlive this service
    // Stays empty only when the plug-in is missing, which is then answered as connected; a list
    // holding just "none" gives false.
    std::optional<QStringList> tipos;
    try {
        tipos = co_await monitor->check();
    } catch (const PlatformException& e) {
        if (!e.isMissingPlugin()) throw;
    }
    co_return !tipos || ConnectivityMonitor::hasConnection(*tipos);
}
