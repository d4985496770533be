#pragma once
// The button floating over a page, a Material glyph on the primary colour, the title colour under the pointer.
// Round over a list page: its description is the tooltip and the accessible name.
// Extended, the main action of a page ("Nuevo presupuesto", "Ajustar stock"): the glyph and its label on a pill,
// as high as the round one. Either keeps to the bottom right corner of the page it floats over (flotarSobre).
#include <QPushButton>
#include <QString>

class BotonFlotante : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kLado = 56;
    // Room a list leaves under its last row so that the button never covers it.
    static constexpr int kEspacioAlPie = 88;

    BotonFlotante(QString icono, const QString& descripcion, QWidget* parent = nullptr);
    // The extended button, named `nombre`.
    static BotonFlotante* extendido(QString icono, const QString& etiqueta, const char* nombre,
                                    QWidget* parent = nullptr);

    bool esExtendido() const { return m_extendido; }
    QSize sizeHint() const override;

    // Keeps the button at the bottom right of `pagina`, which becomes its parent, above the page's content.
    void flotarSobre(QWidget* pagina);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    void colocar();

    QString m_icono;
    bool m_extendido = false;
    bool m_flota = false;  // placed by itself over its parent
};
