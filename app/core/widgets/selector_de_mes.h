#pragma once
// The centred month row of the monthly reports: a left chevron, the month's text in the title style and a
// right chevron. The page holds the month and sets the text; the chevrons only ask for the neighbour.
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

class SelectorDeMes : public QWidget {
    Q_OBJECT
public:
    explicit SelectorDeMes(QWidget* parent = nullptr);

    void setTexto(const QString& texto);
    QString texto() const;
    QToolButton* botonAnterior() const { return m_anterior; }
    QToolButton* botonSiguiente() const { return m_siguiente; }

signals:
    void anterior();
    void siguiente();

private:
    QToolButton* m_anterior;
    QLabel* m_texto;
    QToolButton* m_siguiente;
};
