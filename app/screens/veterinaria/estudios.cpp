#include "screens/veterinaria/estudios.h"

Estudios::Estudios(QString, std::optional<QString>, bool, QWidget* parent)
    : QWidget(parent) {}
