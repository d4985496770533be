#pragma once
// A pet's record: its data, consultations, health book, chronic medication and studies.
#include "core/navigation/screen.h"
#include <QString>

class MascotaScreen : public Screen {
    Q_OBJECT
public:
    explicit MascotaScreen(QString mascotaId, QWidget* parent = nullptr);
};
