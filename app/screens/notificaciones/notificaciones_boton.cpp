/*
 * A named tool button with a tooltip; it connects no action itself.
 */
#include "screens/notificaciones/notificaciones_boton.h"

NotificacionesBoton::NotificacionesBoton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("NotificacionesBoton"));
    setToolTip(QStringLiteral("Notificaciones"));
}
