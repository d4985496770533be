#include "screens/veterinaria/dueno_form_screen.h"

DuenoFormScreen::DuenoFormScreen(std::optional<DuenoModel>, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("DuenoFormScreen"));
}
