#pragma once
// The state container of one gallery entry: made current while the entry's window lives, with the
// entry's fixture overrides and without retries. A child of the window, so it goes after the pages.
//
//   GALLERY_ENTRY("ventas-lista", ventana) {
//       new gallery::ContenedorDeEntrada(ventana, {ventasListProvider.overrideWithValue(fixture)});
//       return new VentasListScreen();
//   }
#include "core/state/state.h"

#include <QObject>
#include <QWidget>

#include <vector>

namespace gallery {

class ContenedorDeEntrada : public QObject {
public:
    ContenedorDeEntrada(QWidget* ventana, std::vector<Override> overrides)
        : QObject(ventana), m_contenedor({.retries = false}, std::move(overrides)) {
        m_anterior = ProviderContainer::setCurrent(&m_contenedor);
    }
    ~ContenedorDeEntrada() override { ProviderContainer::setCurrent(m_anterior); }

private:
    ProviderContainer m_contenedor;
    ProviderContainer* m_anterior;
};

}  // namespace gallery
