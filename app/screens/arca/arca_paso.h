#pragma once
// One numbered step of the ARCA set-up, on a card of its own: a circle with the number (a check mark once
// done) and the title; the content shows only while the step is enabled, and a disabled step is drawn at
// half opacity with its title row alone.
#include <QFrame>
#include <QString>

class Disco;
class QGraphicsOpacityEffect;
class QLabel;

class ArcaPaso : public QFrame {
    Q_OBJECT
public:
    static constexpr int kRadio = 14;

    // Takes `contenido` over.
    ArcaPaso(int numero, const QString& titulo, QWidget* contenido, QWidget* parent = nullptr);

    void setEstado(bool hecho, bool habilitado);
    bool hecho() const { return m_hecho; }
    bool habilitado() const { return m_habilitado; }
    qreal opacidad() const;
    QWidget* contenido() const { return m_contenido; }
    QString titulo() const;

private:
    int m_numero;
    bool m_hecho = false;
    bool m_habilitado = true;
    Disco* m_circulo;
    QLabel* m_titulo;
    QWidget* m_contenido;
    QGraphicsOpacityEffect* m_opacidad;
};
