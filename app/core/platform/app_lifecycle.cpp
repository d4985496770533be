/*
 * Turns Qt's application state changes into resumed(), using one flag set on leaving the active
 * state and cleared on the next activation.
 */
#include "core/platform/app_lifecycle.h"

#include <QGuiApplication>

QtAppLifecycle::QtAppLifecycle(QObject* parent) : AppLifecycle(parent) {
    // An application that is already active here must have its first departure counted.
    m_wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::onStateChanged);
}

void QtAppLifecycle::onStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        if (m_wasActive) m_leftActive = true;
        return;
    }
    // The first activation is the start, not a return.
    const bool back = m_leftActive;
    m_wasActive = true;
    m_leftActive = false;
    if (back) emit resumed();
}
