#pragma once
// The application's lifecycle as the application sees it: "resumed" when it becomes active again.
#include <QObject>

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The application became active after having been inactive (not at its first activation).
    void resumed();
};

// Follows QGuiApplication's application state.
class QtAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    explicit QtAppLifecycle(QObject* parent = nullptr);

private:
    void onStateChanged(Qt::ApplicationState state);

    bool m_wasActive = false;
    bool m_leftActive = false;
};
