#pragma once
// Two thin mint lines with "o" between them, between the password sign-in and the Google one.
#include <QWidget>

class LoginDivider : public QWidget {
    Q_OBJECT
public:
    explicit LoginDivider(QWidget* parent = nullptr);
};
