#pragma once
// Wraps every page; it lets its content through until the update check is built.
#include <QWidget>

class ActualizacionGate : public QWidget {
    Q_OBJECT
public:
    ActualizacionGate(QWidget* contenido, int numeroDeBuild, QWidget* parent = nullptr);
    QWidget* contenido() const { return m_contenido; }
    int numeroDeBuild() const { return m_numeroDeBuild; }

private:
    QWidget* m_contenido;
    int m_numeroDeBuild;
};
