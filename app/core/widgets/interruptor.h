#pragma once
// An on/off switch: a rounded track with a round thumb, primary when on. Checkable; click or Space toggles it.
#include <QAbstractButton>

class Interruptor : public QAbstractButton {
    Q_OBJECT
public:
    explicit Interruptor(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
