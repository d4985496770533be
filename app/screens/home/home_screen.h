#pragma once
// The home page (placeholder until the dashboard is built): a light page titled "Inicio" with a way to
// sign out. It applies the signed-out rule.
#include "core/navigation/screen.h"

class QPushButton;

class HomeScreen : public Screen {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget* parent = nullptr);

    QPushButton* botonCerrarSesion() const { return m_cerrarSesion; }

private:
    QPushButton* m_cerrarSesion;
};
