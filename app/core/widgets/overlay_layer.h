#pragma once
// Base of the window-level layers that cover the pages (dialogs, the blocking gates): it takes every
// mouse event over its area and keeps Tab and Shift+Tab inside itself, so nothing beneath can be reached.
#include <QWidget>

class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    explicit OverlayLayer(QWidget* parent = nullptr);

    // Gives the focus to the first focusable widget inside `scope` (the layer itself when there is none).
    void enfocarPrimero(QWidget* scope = nullptr);

protected:
    // The widget inside which Tab cycles; the layer itself by default.
    virtual QWidget* ambitoDeFoco() { return this; }
    bool focusNextPrevChild(bool next) override;

    static QList<QWidget*> enfocables(QWidget* scope);
};
