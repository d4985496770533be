#pragma once
// How a layer of the window (the dialog layer, the snack bar) is found from any widget it serves. The window's
// root (the shell) hands each layer the widget under which it serves, so a layer needs nothing of what holds it.
//
//   capa_de_ventana::servirA(shell, "DialogHost", dialogos);   // every widget under the shell reaches it
//   auto* host = qobject_cast<DialogHost*>(capa_de_ventana::de(boton, "DialogHost"));
#include <QWidget>

namespace capa_de_ventana {

// `capa` serves, as the layer of kind `tipo`, `raiz` and every widget under it; it stops when it is destroyed.
void servirA(QWidget* raiz, const char* tipo, QWidget* capa);

// The layer of kind `tipo` that serves `w`: the one of the nearest root at or above `w`, else the one a root of
// w's window names; nullptr without either.
QWidget* de(const QWidget* w, const char* tipo);

}  // namespace capa_de_ventana
