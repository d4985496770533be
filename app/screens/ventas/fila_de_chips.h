#pragma once
// A wrapping row of choice chips. Which chip is selected follows setSeleccion only: the owner's state
// decides it, so a tap on a chip asks (alElegir with its index) and the owner answers by selecting.
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

class FilaDeChips : public QWidget {
    Q_OBJECT
public:
    FilaDeChips(const QStringList& etiquetas, std::function<void(int)> alElegir, QWidget* parent = nullptr);

    // -1: none selected.
    void setSeleccion(int indice);
    int seleccion() const { return m_seleccion; }
    QPushButton* chip(int indice) const { return m_chips.value(indice); }
    int cantidad() const { return int(m_chips.size()); }

private:
    QList<QPushButton*> m_chips;
    std::function<void(int)> m_alElegir;
    int m_seleccion = -1;
};
