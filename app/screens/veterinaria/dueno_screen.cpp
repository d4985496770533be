#include "screens/veterinaria/dueno_screen.h"

DuenoScreen::DuenoScreen(QString, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("DuenoScreen"));
}
