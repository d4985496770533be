#pragma once
// The maker's brand: its logo and, with show-text, "BRUMELTA" "solutions" in one row that shrinks to fit.
#include "core/widgets/ajuste_al_ancho.h"

class CompanyTitle : public AjusteAlAncho {
    Q_OBJECT
public:
    // `size`: edge of the logo; `textSize`: size of both words; without `showText` the logo alone.
    explicit CompanyTitle(int size = 20, int textSize = 11, bool showText = true, QWidget* parent = nullptr);

    bool showText() const { return m_conTexto; }
    int logoSize() const { return m_tamano; }

    QSize sizeHint() const override;

protected:
    QSizeF tamanoNatural() const override;
    void pintarNatural(QPainter& p, const QSizeF& natural) override;

private:
    QFont fuenteMarca() const;
    QFont fuenteSufijo() const;

    int m_tamano;
    int m_tamanoTexto;
    bool m_conTexto;
};
