#pragma once
// The bell of the top bar (placeholder until it is built).
#include <QToolButton>

class NotificacionesBoton : public QToolButton {
    Q_OBJECT
public:
    explicit NotificacionesBoton(QWidget* parent = nullptr);
};
