#pragma once
// Test double of TecladoEnPantalla: setInset(px) puts the keyboard up (0 takes it down).
#include "core/platform/teclado_en_pantalla.h"

class FakeTecladoEnPantalla : public TecladoEnPantalla {
    Q_OBJECT
public:
    using TecladoEnPantalla::TecladoEnPantalla;
    int insetInferior() const override { return m_inset; }
    void setInset(int px) {
        if (px == m_inset) return;
        m_inset = px;
        emit insetCambiado();
    }

private:
    int m_inset = 0;
};
