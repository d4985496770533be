#pragma once
// Writing a new quote or changing one; closes with the saved quote.
#include "core/navigation/screen.h"
#include "models/presupuesto_model.h"
#include <optional>

class PresupuestoFormScreen : public Screen {
    Q_OBJECT
public:
    explicit PresupuestoFormScreen(std::optional<PresupuestoModel> presupuesto = std::nullopt, QWidget* parent = nullptr);
};
