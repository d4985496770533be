#pragma once
// The state container of one gallery entry: made current while the entry's window lives, with the
// entry's fixture overrides and without retries. A child of the window, so it goes after the pages.
// Unless the entry says otherwise, the device synchronised a minute ago and has nothing pending: the real
// synchroniser would find no backend here and show its error dot on every page with a top bar.
//
//   GALLERY_ENTRY("ventas-lista", ventana) {
//       new gallery::ContenedorDeEntrada(ventana, {ventasListProvider.overrideWithValue(fixture)});
//       return new VentasListScreen();
//   }
#include "controllers/sync_controller.h"
#include "core/state/state.h"
#include "providers/sync_providers.h"

#include <QDateTime>

#include <QObject>
#include <QWidget>

#include <vector>

namespace gallery {

class ContenedorDeEntrada : public QObject {
public:
    ContenedorDeEntrada(QWidget* ventana, std::vector<Override> overrides)
        : QObject(ventana), m_contenedor({.retries = false}, conValoresComunes(std::move(overrides))) {
        m_anterior = ProviderContainer::setCurrent(&m_contenedor);
    }
    ~ContenedorDeEntrada() override { ProviderContainer::setCurrent(m_anterior); }

private:
    // The entry's own overrides come last: for one provider the last override holds.
    static std::vector<Override> conValoresComunes(std::vector<Override> propios) {
        const QDateTime haceUnMinuto = QDateTime::currentDateTime().addSecs(-60);
        std::vector<Override> todos{
            syncControllerProvider.overrideWithValue(SyncState{SyncEstado::sincronizado, haceUnMinuto, std::nullopt}),
            operacionesPendientesCountProvider.overrideWithValue(qint64(0))};
        for (Override& o : propios) todos.push_back(std::move(o));
        return todos;
    }

    ProviderContainer m_contenedor;
    ProviderContainer* m_anterior;
};

}  // namespace gallery
