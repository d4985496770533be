#pragma once
// The data page of a plain list: its rows on one white card (or, `llana`, straight on the page across its
// width), a one-pixel divider between each two, or, when there are none, the page's own text as the empty state
// of every page (EstadoVacio, named "vacio"). The loading and failed pages around it are AsyncPane's.
//
//   m_lista = new ListaDeFilas(QStringLiteral("No hay ventas en este período"));
//   m_pane = new AsyncPane(m_lista);
//   ... render: m_lista->setFilas(filas);   // rows built with m_lista->tarjeta() as parent
#include <QList>
#include <QStackedWidget>
#include <QString>

class EstadoVacio;
class QFrame;
class QLayout;
class QVBoxLayout;

class ListaDeFilas : public QStackedWidget {
    Q_OBJECT
public:
    enum class Forma { tarjeta, llana };
    explicit ListaDeFilas(const QString& textoVacio, QWidget* parent = nullptr, Forma forma = Forma::tarjeta);

    // Room under the last row (a floating button over the list).
    void setEspacioAlPie(int px);

    // Replaces the rows (ownership taken). The previous ones are hidden now and deleted later, so a click
    // on one of them may be what redraws the list. None shows the empty text.
    void setFilas(const QList<QWidget*>& filas);

    // A view that paints the rows itself (a list view over a model) in place of the row widgets (ownership taken).
    void setVista(QWidget* vista);
    // Shows that view, or the empty text when it has no row.
    void mostrarVista(bool conFilas);

    EstadoVacio* vacio() const { return m_vacio; }
    // The card that holds the rows: the parent to build them with.
    QFrame* tarjeta() const { return m_tarjeta; }

    static constexpr int kAnchoMaximo = 900;

private:
    EstadoVacio* m_vacio;
    QWidget* m_lista;
    QFrame* m_tarjeta;
    QLayout* m_marco;
    QVBoxLayout* m_columna;
    QWidget* m_vista = nullptr;
};
