#pragma once
// One line of text that shrinks uniformly to fit its width (never grows past its font size).
#include <QColor>
#include <QFont>
#include <QWidget>

class FittedLabel : public QWidget {
    Q_OBJECT
public:
    FittedLabel(const QString& texto, const QFont& fuente, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_texto; }
    void setText(const QString& texto);
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment a);

    // Scale in force for the current width (1 when the text fits).
    qreal escala() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSizeF tamanoNatural() const;

    QString m_texto;
    QColor m_color;
    Qt::Alignment m_alineacion = Qt::AlignCenter;
};
