#include "screens/veterinaria/mascota_form_screen.h"

MascotaFormScreen::MascotaFormScreen(QString, std::optional<MascotaModel>, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("MascotaFormScreen"));
}
