/*
 * Pushes a page on the navigator and, once it closes, runs a reload if the widget that opened it
 * is still shown. abrirYRecargar hands the push to recargarAlCerrar, which holds the opener
 * through a QPointer because it may be destroyed while the page is open.
 */
#include "screens/comun/abrir_pagina.h"

#include "core/async/lanzar.h"
#include "core/navigation/screen.h"

#include <QPointer>

namespace {

// Whether `desde` is still shown: it exists and the screen it belongs to (if any) is still in its navigator.
bool sigueMostrado(const QPointer<const QWidget>& desde) {
    if (!desde) return false;
    // The nearest Screen decides, counting `desde` itself.
    for (const QWidget* w = desde; w; w = w->parentWidget())
        if (const auto* pantalla = qobject_cast<const Screen*>(w)) return pantalla->abierta();
    return true;
}

QCoro::Task<void> recargarAlCerrar(QCoro::Task<AppNavigator::Result> push, QPointer<const QWidget> desde,
                                   std::function<void()> recargar) {
    co_await std::move(push);
    if (sigueMostrado(desde)) recargar();
}

}  // namespace

void abrir_pagina::empujar(AppNavigator* nav, QWidget* pagina) {
    lanzar(nav->push(pagina), QString::fromLatin1(pagina->metaObject()->className()));
}

void abrirYRecargar(const QWidget* desde, QWidget* pagina, std::function<void()> recargar) {
    AppNavigator* nav = AppNavigator::of(desde);
    if (!nav) {
        // With no navigator to take the page, it is deleted here, and recargar does not run.
        delete pagina;
        return;
    }
    const QString contexto = QString::fromLatin1(pagina->metaObject()->className());
    lanzar(recargarAlCerrar(nav->push(pagina), QPointer<const QWidget>(desde), std::move(recargar)), contexto);
}
