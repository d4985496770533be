#include "screens/veterinaria/medicacion_cronica.h"

MedicacionCronica::MedicacionCronica(QString, QWidget* parent)
    : Screen(parent) {
    setObjectName(QStringLiteral("MedicacionCronica"));
}
