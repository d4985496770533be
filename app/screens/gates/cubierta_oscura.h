#pragma once
// The window cover of a blocking gate: a dark page over everything (pages, dialogs), with a centred
// column at most 420 wide that scrolls when the window is short. It takes the pointer and keeps Tab
// inside itself; when it shows, it takes the focus unless a cover above it holds it.
#include "core/widgets/overlay_layer.h"

class QLabel;
class QString;
class QVBoxLayout;

class CubiertaOscura : public OverlayLayer {
    Q_OBJECT
public:
    // `orden`: where it lies among the covers of the window (AppShell::agregarCubierta).
    explicit CubiertaOscura(int orden, QWidget* parent = nullptr);

    int orden() const { return m_orden; }
    // The column to fill; it holds the widgets, top to bottom.
    QVBoxLayout* columna() const { return m_columna; }
    QWidget* contenidoDeColumna() const { return m_contenido; }

    // Shows or hides the cover; shown, it takes the focus as above.
    void mostrar(bool visible);

private:
    int m_orden;
    QWidget* m_contenido;
    QVBoxLayout* m_columna;
};

// The head of a blocking screen's column: the Material icon `icono` in mint, then the title.
QLabel* agregarEncabezado(QVBoxLayout* columna, QWidget* parent, const QString& icono, const QString& titulo);
