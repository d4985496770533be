#pragma once
// The machine's network connection kinds and their changes.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The connection kinds in force: any of "ethernet", "wifi", "mobile", "vpn", "bluetooth", "other",
    // or just "none". A failed query throws PlatformException.
    virtual QCoro::Task<QStringList> check() = 0;

    // True when the kinds hold one other than "none".
    static bool hasConnection(const QStringList& kinds);

signals:
    // Every change the system reports, with the new kinds.
    void changed(const QStringList& kinds);
};

// Over the connectivity plug-in: queries its channel and relays its events channel.
class PlatformConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit PlatformConnectivityMonitor(QObject* parent = nullptr);
    QCoro::Task<QStringList> check() override;
};
