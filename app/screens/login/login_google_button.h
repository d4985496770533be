#pragma once
// "Continuar con Google": a full-width outlined button 48 high (white text and a stylised G, border of
// mint at 50 %, radius 10). Without a press action it is disabled.
#include <QPushButton>

#include <functional>

class LoginGoogleButton : public QPushButton {
    Q_OBJECT
public:
    explicit LoginGoogleButton(std::function<void()> onPressed = {}, QWidget* parent = nullptr);

    // None disables the button.
    void setOnPressed(std::function<void()> onPressed);
    bool hasAction() const { return static_cast<bool>(m_accion); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kAlto = 48;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void()> m_accion;
};
