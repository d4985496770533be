#include "core/navigation/screen.h"

#include "core/navigation/app_navigator.h"

Screen::Screen(QWidget* parent) : WidgetConTareas(parent) {}

AppNavigator* Screen::navegador() const { return AppNavigator::of(this); }

bool Screen::esTopmost() const {
    const AppNavigator* n = navegador();
    return n && n->isTopmost(this);
}

bool Screen::abierta() const {
    // Every navigator above the screen must still hold the page through which the screen lies in it. A
    // page that left keeps its parent until it is deleted, so the navigator above it is still found.
    for (const QWidget* arriba = parentWidget(); arriba; arriba = arriba->parentWidget()) {
        const auto* nav = qobject_cast<const AppNavigator*>(arriba);
        if (!nav) continue;
        bool enLaPila = false;
        for (const QWidget* w = this; w != arriba && !enLaPila; w = w->parentWidget()) enLaPila = nav->contains(w);
        if (!enLaPila) return false;
    }
    return true;
}
