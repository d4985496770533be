#include "screens/veterinaria/mascota_screen.h"

MascotaScreen::MascotaScreen(QString, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("MascotaScreen"));
}
