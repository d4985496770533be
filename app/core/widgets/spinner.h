#pragma once
// Circular indeterminate progress indicator, painted (Qt has none). Animates only while visible, on the
// toolkit's animation clock (a QAbstractAnimation), so whatever stops that clock (the gallery) stops it too.
#include <QColor>
#include <QWidget>

class Spinner : public QWidget {
    Q_OBJECT
public:
    // `diametro` in logical pixels; stroke 4 like the toolkit's default indicator, in the primary colour of
    // the theme where it sits.
    explicit Spinner(int diametro = 36, QWidget* parent = nullptr);
    // An invalid `color` follows the theme like the constructor above.
    Spinner(int diametro, const QColor& color, qreal trazo, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const;
    void setTrazo(qreal ancho);
    qreal trazo() const { return m_trazo; }
    void setDiametro(int diametro);
    int diametro() const { return m_diametro; }

    bool animando() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    class Giro;

    int m_diametro;
    QColor m_color;
    qreal m_trazo;
    Giro* m_giro;
};
