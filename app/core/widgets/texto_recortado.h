#pragma once
// One line of text in a given font and colour, cut with an ellipsis when its width runs short (QLabel
// cannot do that). It asks for its whole width and accepts any less.
#include <QColor>
#include <QFont>
#include <QWidget>

class TextoRecortado : public QWidget {
    Q_OBJECT
public:
    TextoRecortado(const QString& texto, const QFont& fuente, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_texto; }
    void setText(const QString& texto);
    void setFuente(const QFont& fuente);
    // What is drawn at the current width: the text, or its cut form ending in "…".
    QString textoVisible() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_texto;
    QColor m_color;
};
