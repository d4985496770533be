#pragma once
// The maker's brand: its logo and, with show-text, "BRUMELTA" "solutions" in one row that shrinks to fit.
#include <QWidget>

class CompanyTitle : public QWidget {
    Q_OBJECT
public:
    // `size`: edge of the logo; `textSize`: size of both words; without `showText` the logo alone.
    explicit CompanyTitle(int size = 20, int textSize = 11, bool showText = true, QWidget* parent = nullptr);

    bool showText() const { return m_conTexto; }
    int logoSize() const { return m_tamano; }

    // Scale in force for the current width (1 when the row fits).
    qreal escala() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSizeF tamanoNatural() const;
    QFont fuenteMarca() const;
    QFont fuenteSufijo() const;

    int m_tamano;
    int m_tamanoTexto;
    bool m_conTexto;
};
