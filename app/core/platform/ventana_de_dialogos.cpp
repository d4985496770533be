/*
 * Picks a dialog parent: the active window, then the root widget's top-level window, then null
 * when neither exists.
 */
#include "core/platform/ventana_de_dialogos.h"

#include <engine/run_app.h>

#include <QApplication>
#include <QWidget>

QWidget* ventanaDeDialogos() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (QWidget* root = engine::rootWidget()) return root->window();
    return nullptr;
}
