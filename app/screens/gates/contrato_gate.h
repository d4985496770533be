#pragma once
// Wraps every page; it lets its content through until the contract of use is built.
#include <QWidget>

class ContratoGate : public QWidget {
    Q_OBJECT
public:
    explicit ContratoGate(QWidget* contenido, QWidget* parent = nullptr);
    QWidget* contenido() const { return m_contenido; }

private:
    QWidget* m_contenido;
};
