#pragma once
// The box of a search: a search icon before the text, the hint, and a small spinner at its end while a
// search runs. The article search of the sale forms and the picker dialogs use it.
#include <QLineEdit>

class Spinner;

class CampoDeBusqueda : public QLineEdit {
    Q_OBJECT
public:
    // `tamanoTexto` in logical pixels.
    CampoDeBusqueda(const QString& pista, int tamanoTexto, QWidget* parent = nullptr);

    void setBuscando(bool buscando);
    bool buscando() const;
    Spinner* spinner() const { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ubicarSpinner();

    Spinner* m_spinner;
};
