#pragma once
// Registering a customer or changing one.
#include "core/navigation/screen.h"
#include "models/cliente_model.h"
#include <optional>

class ClienteFormScreen : public Screen {
    Q_OBJECT
public:
    explicit ClienteFormScreen(std::optional<ClienteModel> cliente = std::nullopt, QWidget* parent = nullptr);
};
