#pragma once
// A pet's health book: the doses applied and when the next ones are due.
#include "core/navigation/screen.h"
#include <QString>

class LibretaSanitaria : public Screen {
    Q_OBJECT
public:
    explicit LibretaSanitaria(QString mascotaId, QWidget* parent = nullptr);
};
