#pragma once
// An owner's data, new or changed; closes with the saved owner.
#include "core/navigation/screen.h"
#include "models/dueno_model.h"
#include <optional>

class DuenoFormScreen : public Screen {
    Q_OBJECT
public:
    explicit DuenoFormScreen(std::optional<DuenoModel> dueno = std::nullopt, QWidget* parent = nullptr);
};
