#include "screens/comun/abrir_pagina.h"

#include "core/async/lanzar.h"

void abrir_pagina::empujar(AppNavigator* nav, QWidget* pagina) {
    lanzar(nav->push(pagina), QString::fromLatin1(pagina->metaObject()->className()));
}
