/*
 * Measures a widget by its top-level window, so widgets nested in one window get the same layout
 * answer.
 */
#include "core/breakpoints/breakpoints.h"

#include <QWidget>

int anchoDeVentana(const QWidget* w) {
    if (!w) return 0;
    const QWidget* ventana = w->window();
    return ventana ? ventana->width() : w->width();
}

bool esEscritorio(const QWidget* w) { return esEscritorio(anchoDeVentana(w)); }

bool esAncho(const QWidget* w) { return esAncho(anchoDeVentana(w)); }
