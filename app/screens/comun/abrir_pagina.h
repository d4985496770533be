#pragma once
// Opening a page on top of the current one.
//
// A page opened from a list or a record makes its opener reload what it shows when it closes, however it
// closes (saved, voided, or only looked at while someone else changed the record):
//
//   abrirYRecargar(this, new ClienteDetailScreen(id), [this] { ref().invalidate(clientesListProvider); });
//   abrirYRecargar(this, crearPagina(DetalleDeVenta{id}), [this] { recargar(); });  // a page of the registry
//
// The reload runs only while the opener is still shown (Screen::abierta). A page that shows nothing its opener
// shows is pushed and forgotten:
//
//   abrir<ComisionesScreen>(this);               // a page of this area that no other area opens
//   abrir(this, DetalleDeArticulo{id});          // any page the registry names (screens/secciones.h)
//
// The page is built only when `desde` is in a window with a navigator (abrirYRecargar deletes the page it was
// handed when there is none). A push whose result matters is awaited instead: alTerminar(nav->push(pagina), ...).
#include "core/navigation/app_navigator.h"

#include <functional>
#include <utility>

namespace abrir_pagina {
// Pushes `pagina` on `nav` without awaiting it (a failure is logged under the page's class name).
void empujar(AppNavigator* nav, QWidget* pagina);
}  // namespace abrir_pagina

template <typename Pagina, typename... Args>
void abrir(const QWidget* desde, Args&&... args) {
    if (AppNavigator* nav = AppNavigator::of(desde))
        abrir_pagina::empujar(nav, new Pagina(std::forward<Args>(args)...));
}

// Pushes `pagina` on the navigator of `desde`; when it closes, `recargar` runs while `desde` is shown.
void abrirYRecargar(const QWidget* desde, QWidget* pagina, std::function<void()> recargar);
