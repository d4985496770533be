#pragma once
// The guarded continuation of Screen (core/navigation/screen.h) for controls and dialog cards, which are no
// screens themselves: a field inside a page, a card in the dialog layer.
//
//   alTerminarEn(this, repo.listar(texto), [this](const Pagina& p) { mostrar(p); }, [this] { dejarDeBuscar(); });
//
// Shown means widgetAbierto(): the widget still exists, and the nearest page (Screen) or dialog card that
// holds it is still open (Screen::abierta, DialogCard::abierta). A widget held by neither counts as shown
// while it exists.
#include "core/navigation/screen.h"

#include <QPointer>
#include <QWidget>

#include <type_traits>
#include <utility>

bool widgetAbierto(const QWidget* w);

// As Screen::alTerminar, for `w`: the continuations run only while widgetAbierto(w); a failure without
// `alFallar`, or once `w` is gone, is logged under w's class name.
template <typename T, typename V, typename E>
void alTerminarEn(QWidget* w, QCoro::Task<T>&& tarea, V&& alValor, E&& alFallar) {
    auto sigueAbierto = [widget = QPointer<QWidget>(w)] { return widget && widgetAbierto(widget); };
    lanzar(detalle_screen::continuar<T, std::decay_t<V>, std::decay_t<E>>(
               std::move(sigueAbierto), std::move(tarea), std::forward<V>(alValor), std::forward<E>(alFallar)),
           QString::fromLatin1(w->metaObject()->className()));
}

template <typename T, typename V>
void alTerminarEn(QWidget* w, QCoro::Task<T>&& tarea, V&& alValor) {
    alTerminarEn(w, std::move(tarea), std::forward<V>(alValor), detalle_screen::SinAlFallar{});
}
