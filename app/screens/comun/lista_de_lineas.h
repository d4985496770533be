#pragma once
// The lines of a form built like a sale (a purchase, a delivery note): one row per line with its title, the
// quantity and unit price under it, the line's amount and a small button that removes the line at once; a
// tap on a row edits it. Without lines, "Todavía no agregaste artículos" centred. The form owns the lines and
// hands them back with setLineas after every change.
#include <QList>
#include <QStackedWidget>
#include <QString>

#include <functional>

class QVBoxLayout;

class ListaDeLineas : public QStackedWidget {
    Q_OBJECT
public:
    struct Linea {
        QString articuloId;
        QString titulo;
        QString detalle;  // "3 x $10.00"
        QString importe;  // "$30.00"
    };
    using PorIndice = std::function<void(int indice)>;

    ListaDeLineas(PorIndice alEditar, PorIndice alQuitar, QWidget* parent = nullptr);

    void setLineas(const QList<Linea>& lineas);
    // The rows (object name "linea", property "articuloId"; the remove button "quitar"), in order.
    QList<QWidget*> filas() const;

private:
    PorIndice m_alEditar;
    PorIndice m_alQuitar;
    QWidget* m_contenido;
    QVBoxLayout* m_filas;
};
