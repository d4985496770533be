#pragma once
// The launcher's one top-level window: holds the engine's view and tells when the user closes it.
#include <QWidget>

class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(QWidget* parent = nullptr);

    // Makes the view the window's only content, filling it, with the keyboard focus.
    void attachContent(QWidget* view);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
