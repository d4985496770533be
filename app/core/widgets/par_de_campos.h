#pragma once
// Two fields of a form that share a line: side by side from kAnchoEnFila on, one above the other below it,
// Espacio::m apart.
#include <QWidget>

class QBoxLayout;

class ParDeCampos : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoEnFila = 520;

    // Takes both widgets over.
    ParDeCampos(QWidget* primero, QWidget* segundo, QWidget* parent = nullptr);
    bool enFila() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QBoxLayout* m_capa;
};
