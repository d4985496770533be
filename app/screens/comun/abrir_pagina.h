#pragma once
// Opening a page on top of the current one when nobody needs its result (push and forget):
//
//   abrir<ComisionesScreen>(this);               // a page of this area that no other area opens
//   abrir<EmpleadoPermisosScreen>(this, empleado);
//   abrir(this, DetalleDeArticulo{id});          // any page the registry names (screens/secciones.h)
//
// The page is built only when `desde` is in a window with a navigator. A push whose result matters is
// awaited instead: alTerminar(nav->push(pagina), ...).
#include "core/navigation/app_navigator.h"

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
