#pragma once
// The dark top bar of the home page and of every section page (placeholder until it is built).
#include "models/user_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class HomeTopBar : public QWidget {
    Q_OBJECT
public:
    explicit HomeTopBar(std::function<void()> alCerrarSesion, QWidget* parent = nullptr);

    // The signed-in user (none while signed out); the owner of the bar passes every change.
    void setUsuario(const std::optional<UserModel>& usuario);

private:
    std::function<void()> m_alCerrarSesion;
};
