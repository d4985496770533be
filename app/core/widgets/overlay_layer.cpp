/*
 * Keeps the keyboard focus cycling inside a covering widget. enfocables walks Qt's focus chain and
 * collects what Tab can reach within a scope; enfocarPrimero and focusNextPrevChild choose from
 * that list. It is rebuilt on each call, so widgets shown, hidden or disabled in between are taken
 * into account.
 */
#include "core/widgets/overlay_layer.h"

#include <QApplication>

OverlayLayer::OverlayLayer(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
}

QList<QWidget*> OverlayLayer::enfocables(QWidget* scope) {
    QList<QWidget*> r;
    if (!scope) return r;
    QWidget* w = scope->nextInFocusChain();
    // The chain is a ring through the whole window, so the walk ends on returning to `scope`; the
    // counter bounds it otherwise.
    for (int guardia = 0; w && w != scope && guardia < 100000; ++guardia, w = w->nextInFocusChain()) {
        if (!scope->isAncestorOf(w)) continue;
        if (w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(scope)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        r << w;
    }
    return r;
}

void OverlayLayer::enfocarPrimero(QWidget* scope) {
    if (!scope) scope = ambitoDeFoco();
    const QList<QWidget*> lista = enfocables(scope);
    if (!lista.isEmpty())
        lista.first()->setFocus(Qt::TabFocusReason);
    else
        scope->setFocus(Qt::OtherFocusReason);
}

bool OverlayLayer::focusNextPrevChild(bool next) {
    QWidget* scope = ambitoDeFoco();
    const QList<QWidget*> lista = enfocables(scope);
    if (lista.isEmpty()) return true;  // nothing to move to, and nothing beneath may take the focus
    // Gives -1 when the focus is outside the list. Going back from index 0 of 3 gives (0 - 1 + 3)
    // % 3 = 2, the last.
    const int actual = lista.indexOf(QApplication::focusWidget());
    int i = 0;
    if (actual < 0)
        i = next ? 0 : int(lista.size()) - 1;
    else
        i = (actual + (next ? 1 : -1) + int(lista.size())) % int(lista.size());
    lista[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
