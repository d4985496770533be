/*
 * Keeps the attached view filling the window without margins, and reports a close only once it was
 * accepted.
 */
#include "host_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

HostWindow::HostWindow(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void HostWindow::attachContent(QWidget* view) {
    layout()->addWidget(view);
    setFocusProxy(view);
    view->setFocus();
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // The base handler goes first: the check below reads its verdict.
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}
