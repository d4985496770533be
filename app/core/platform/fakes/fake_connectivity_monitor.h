#pragma once
// Test double of ConnectivityMonitor: check() answers `kinds` (or throws `failure`); setKinds() changes them
// and emits changed() as the system would.
#include "core/platform/connectivity_monitor.h"
#include "core/platform/platform_exception.h"

#include <optional>

class FakeConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    using ConnectivityMonitor::ConnectivityMonitor;

    QCoro::Task<QStringList> check() override {
        ++checks;
        if (failure) throw *failure;
        co_return QStringList(kinds);  // a copy: QCoro's co_return moves from any lvalue it is given
    }

    void setKinds(const QStringList& next) {
        kinds = next;
        emit changed(kinds);
    }

    QStringList kinds{QStringLiteral("wifi")};
    std::optional<PlatformException> failure;
    int checks = 0;
};
