#pragma once
// Circular indeterminate progress indicator, painted (Qt has none). Animates only while visible.
#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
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

    bool animando() const { return m_timer.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int m_diametro;
    QColor m_color;
    qreal m_trazo;
    QTimer m_timer;
    QElapsedTimer m_reloj;
};
