#include "screens/veterinaria/libreta_sanitaria.h"

LibretaSanitaria::LibretaSanitaria(QString, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("LibretaSanitaria"));
}
