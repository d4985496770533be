#pragma once
// The root widget of the window. It owns the page stack, the dialog layer and the snack bar, and gives
// any widget of the window a way to reach them. Layers, bottom to top:
//   content   the gate wrappers around area(); area() alone until a wrapper is set
//     area    the navigator, with the dialog layer above it
//   covers    full-window covers of the blocking gates (above dialogs)
//   snacks    the snack bar, above everything
#include <QList>
#include <QPointer>
#include <QWidget>

class AppNavigator;
class DialogHost;
class SnackHost;

class AppShell : public QWidget {
    Q_OBJECT
public:
    explicit AppShell(QWidget* parent = nullptr);

    AppNavigator* navegador() const { return m_navegador; }
    DialogHost* dialogos() const { return m_dialogos; }
    SnackHost* snacks() const { return m_snacks; }

    // The navigator with its dialog layer: what the gates wrap.
    QWidget* area() const { return m_area; }

    // Puts `envoltorio` (which must already hold area()) in place of the current content; the previous
    // wrapper is deleted. nullptr goes back to area() alone.
    void setContenido(QWidget* envoltorio);
    QWidget* contenido() const { return m_contenido; }

    // Adds a full-window cover above the dialogs and below the snack bar, taking ownership. Covers with a
    // higher `orden` lie above the others. The cover shows and hides itself; it should be an OverlayLayer
    // so that Tab stays inside it.
    void agregarCubierta(QWidget* cubierta, int orden = 0);

    // The shell that holds `w`: its nearest AppShell ancestor, else the one in w's window.
    static AppShell* of(const QWidget* w);

protected:
    void resizeEvent(QResizeEvent*) override;
    void childEvent(QChildEvent*) override;

private:
    void apilar();

    QWidget* m_area = nullptr;
    AppNavigator* m_navegador = nullptr;
    DialogHost* m_dialogos = nullptr;
    SnackHost* m_snacks = nullptr;
    QWidget* m_contenido = nullptr;
    struct Cubierta {
        QPointer<QWidget> widget;
        int orden;
    };
    QList<Cubierta> m_cubiertas;
};
