/*
 * Climbs the parents until a page or dialog card can answer.
 */
#include "core/navigation/widget_abierto.h"

#include "core/navigation/screen.h"
#include "core/widgets/dialog_host.h"

bool widgetAbierto(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* pantalla = qobject_cast<const Screen*>(p)) return pantalla->abierta();
        if (auto* card = qobject_cast<const DialogCard*>(p)) return card->abierta();
    }
    // A null w skips the loop and ends here as false.
    return w != nullptr;
}
