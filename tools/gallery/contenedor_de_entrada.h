#pragma once
// The state container of one gallery entry: made current while the entry's window lives, with the
// entry's fixture overrides and without retries. A child of the window, so it goes after the pages.
// Unless the entry says otherwise: the REST client points at the gallery's sentinel (centinela.h), which
// answers nothing, so an entry shows its data through overrides or fixed answers; the clock stands still at
// kAhora; the top bar's bell has no notices; and the device synchronised a minute before that and has nothing
// pending (the real synchroniser would find no backend here and show its error dot on every page with a top bar).
//
//   GALLERY_ENTRY("ventas-lista", ventana) {
//       new gallery::ContenedorDeEntrada(ventana, {ventasListProvider.overrideWithValue(fixture)});
//       return new VentasListScreen();
//   }
#include "centinela.h"

#include "controllers/sync_controller.h"
#include "core/network/api_client.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/sync_providers.h"

#include <QDateTime>

#include <QObject>
#include <QWidget>

#include <memory>
#include <vector>

namespace gallery {

class ContenedorDeEntrada : public QObject {
public:
    // The instant of every entry that sets no clock of its own: a Friday morning in Argentina.
    static inline const QDateTime kAhora{QDate(2025, 3, 14), QTime(13, 30), Qt::UTC};

    ContenedorDeEntrada(QWidget* ventana, std::vector<Override> overrides)
        : QObject(ventana), m_contenedor({.retries = false}, conValoresComunes(std::move(overrides))) {
        m_anterior = ProviderContainer::setCurrent(&m_contenedor);
    }
    ~ContenedorDeEntrada() override { ProviderContainer::setCurrent(m_anterior); }

    // The overrides every container of the gallery starts with, then `propios`: for one provider the last
    // override holds.
    static std::vector<Override> conValoresComunes(std::vector<Override> propios) {
        const QDateTime haceUnMinuto = kAhora.addSecs(-60);
        std::vector<Override> todos{
            apiClientProvider.overrideWith(
                [](Ref&) { return std::make_unique<ApiClient>(Centinela::instancia().baseUrl()); }),
            relojProvider.overrideWithValue(std::shared_ptr<Clock>(std::make_shared<FakeClock>(kAhora))),
            syncControllerProvider.overrideWithValue(SyncState{SyncEstado::sincronizado, haceUnMinuto, std::nullopt}),
            operacionesPendientesCountProvider.overrideWithValue(qint64(0)),
            notificacionesProvider.overrideWithValue(NotificacionesModel{})};
        for (Override& o : propios) todos.push_back(std::move(o));
        return todos;
    }

private:
    ProviderContainer m_contenedor;
    ProviderContainer* m_anterior;
};

}  // namespace gallery
