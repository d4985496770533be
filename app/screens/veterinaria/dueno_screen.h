#pragma once
// An owner: data and pets.
#include "core/navigation/screen.h"
#include <QString>

class DuenoScreen : public Screen {
    Q_OBJECT
public:
    explicit DuenoScreen(QString duenoId, QWidget* parent = nullptr);
};
