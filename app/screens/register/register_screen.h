#pragma once
// The business registration page (placeholder until the form is built): the dark sign-in frame with
// its back bar and without the product's brand.
#include "core/navigation/screen.h"

class AuthLayout;

class RegisterScreen : public Screen {
    Q_OBJECT
public:
    explicit RegisterScreen(QWidget* parent = nullptr);

    AuthLayout* layoutDeIngreso() const { return m_layout; }

private:
    AuthLayout* m_layout;
};
