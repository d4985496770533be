#pragma once
// The top of the home page (placeholder until it is built).
#include <QWidget>

class ResumenDelDia : public QWidget {
    Q_OBJECT
public:
    explicit ResumenDelDia(bool ancho, QWidget* parent = nullptr);
    bool ancho() const { return m_ancho; }

private:
    bool m_ancho;
};
