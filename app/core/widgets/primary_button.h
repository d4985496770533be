#pragma once
// The main action of the sign-in, gate and profile pages: a teal button 48 high that fills its width.
// While busy it is disabled and shows a white spinner in place of the label.
#include <QPushButton>

#include <functional>

class Spinner;

class PrimaryButton : public QPushButton {
    Q_OBJECT
public:
    PrimaryButton(const QString& label, std::function<void()> onPressed = {}, bool busy = false,
                  QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed) { m_accion = std::move(onPressed); }

    // Busy: disabled, spinner instead of the label, presses ignored. Leaving busy restores the enabled
    // state the button had before.
    void setBusy(bool busy);
    bool isBusy() const { return m_ocupado; }

    // Another fixed height (the foot of a form is as high as a field's box).
    void setAlto(int alto);

    Spinner* spinner() const { return m_spinner; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void alPresionar();

    std::function<void()> m_accion;
    int m_alto;
    bool m_ocupado = false;
    bool m_habilitadoAntes = true;
    bool m_focoTeclado = false;  // the focus ring shows only when the keyboard brought the focus
    Spinner* m_spinner;
};
