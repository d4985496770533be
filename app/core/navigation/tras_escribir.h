#pragma once
// A write followed by the reload of what it changed. The reload runs whether or not the screen that sent the
// write is still shown (the pages beneath it show that data too), and only when the write succeeded; it is
// skipped once the container is gone. The task refers to no screen, so it may run past the screen's end.
//
//   alTerminar(trasEscribir(repo.anular(id, motivo), m_ref.container(),
//                           [id](ProviderContainer& c) { c.invalidate(ventaDetailProvider(id)); }),
//              [this](const VentaModel&) { mostrarSnack(QStringLiteral("Venta anulada")); });
#include "core/state/state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <type_traits>
#include <utility>

template <typename T>
QCoro::Task<T> trasEscribir(QCoro::Task<T> escritura, ProviderContainer& contenedor,
                            std::function<void(ProviderContainer&)> recargar) {
    // Taken before the write: it tells afterwards whether the container still lives.
    WidgetRef ref(nullptr, contenedor);
    auto recargarSiSigue = [&] {
        try {
            recargar(ref.container());
        } catch (const ProviderDisposedError&) {
        }
    };
    if constexpr (std::is_void_v<T>) {
        co_await std::move(escritura);
        recargarSiSigue();
    } else {
        T resultado = co_await std::move(escritura);
        recargarSiSigue();
        co_return resultado;
    }
}
