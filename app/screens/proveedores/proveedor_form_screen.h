#pragma once
// Registering a supplier or changing one.
#include "core/navigation/screen.h"
#include "models/proveedor_model.h"
#include <optional>

class ProveedorFormScreen : public Screen {
    Q_OBJECT
public:
    explicit ProveedorFormScreen(std::optional<ProveedorModel> proveedor = std::nullopt, QWidget* parent = nullptr);
};
