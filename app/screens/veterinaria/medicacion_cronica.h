#pragma once
// A pet's chronic medication.
#include "core/navigation/screen.h"
#include <QString>

class MedicacionCronica : public Screen {
    Q_OBJECT
public:
    explicit MedicacionCronica(QString mascotaId, QWidget* parent = nullptr);
};
