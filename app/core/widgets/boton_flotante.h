#pragma once
// The round button floating over a list page (AppScaffold::setBotonFlotante): a Material glyph on the primary
// colour, the title colour under the pointer. Its description is the tooltip and the accessible name.
#include <QPushButton>
#include <QString>

class BotonFlotante : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kLado = 56;
    // Room a list leaves under its last row so that the button never covers it.
    static constexpr int kEspacioAlPie = 88;

    BotonFlotante(QString icono, const QString& descripcion, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kLado, kLado}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icono;
};
