#include "screens/notificaciones/notificaciones_screen.h"

NotificacionesScreen::NotificacionesScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("NotificacionesScreen"), QStringLiteral("Notificaciones"), std::nullopt, false}, parent) {}
