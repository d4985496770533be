#pragma once
// One line of text in a given font and colour, cut with an ellipsis when its width runs short (QLabel
// cannot do that). It asks for its whole width and accepts any less. A text from outside can be of any
// length: only its first kLargoMedido characters are ever measured, cut or named to accessibility.
#include <QColor>
#include <QFont>
#include <QWidget>

class TextoRecortado : public QWidget {
    Q_OBJECT
public:
    // Wider than any screen in any font: shaping all of a text of millions takes seconds and gigabytes.
    static constexpr qsizetype kLargoMedido = 4000;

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
    // The text, or its first kLargoMedido characters followed by "…" when longer.
    QString textoMedido() const;

    QString m_texto;
    QColor m_color;
};
