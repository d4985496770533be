#pragma once
// A pet's data, new or changed; closes with the saved pet.
#include "core/navigation/screen.h"
#include "models/mascota_model.h"
#include <QString>
#include <optional>

class MascotaFormScreen : public Screen {
    Q_OBJECT
public:
    explicit MascotaFormScreen(QString duenoId, std::optional<MascotaModel> mascota = std::nullopt, QWidget* parent = nullptr);
};
