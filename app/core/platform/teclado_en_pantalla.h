#pragma once
// The on-screen keyboard as the frames see it: how much of the window's bottom it covers. The point of sale
// hides its top bar on narrow windows while it is up.
#include <QObject>

class TecladoEnPantalla : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Height covered at the bottom of the window, in logical pixels; 0 while no keyboard is up.
    virtual int insetInferior() const = 0;

signals:
    void insetCambiado();
};

// Follows the input method of the platform (QInputMethod::keyboardRectangle while it is visible).
class QtTecladoEnPantalla : public TecladoEnPantalla {
    Q_OBJECT
public:
    explicit QtTecladoEnPantalla(QObject* parent = nullptr);
    int insetInferior() const override;
};
