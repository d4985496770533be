/*
 * Keeps the sign-out action it is given and ignores the user passed to it.
 */
#include "screens/home/home_top_bar.h"

HomeTopBar::HomeTopBar(std::function<void()> alCerrarSesion, QWidget* parent)
    : QWidget(parent), m_alCerrarSesion(std::move(alCerrarSesion)) {
    setObjectName(QStringLiteral("HomeTopBar"));
}

void HomeTopBar::setUsuario(const std::optional<UserModel>&) {}
