#include "screens/register/register_screen.h"

#include "screens/login/auth_layout.h"

#include <QVBoxLayout>

RegisterScreen::RegisterScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("RegisterScreen"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    m_layout = new AuthLayout(new QWidget, true, false, this);
    capa->addWidget(m_layout);
}
