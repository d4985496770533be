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
#include <memory>
#include <type_traits>
#include <utility>

// `recargar` as a callback that may outlive its caller: it does nothing once the container is gone.
inline std::function<void()> recargaSegura(ProviderContainer& contenedor, std::function<void(ProviderContainer&)> recargar) {
    // Taken now: it tells later whether the container still lives.
    auto ref = std::make_shared<WidgetRef>(nullptr, contenedor);
    return [ref, recargar = std::move(recargar)] {
        try {
            recargar(ref->container());
        } catch (const ProviderDisposedError&) {
        }
    };
}

template <typename T>
QCoro::Task<T> trasEscribir(QCoro::Task<T> escritura, ProviderContainer& contenedor,
                            std::function<void(ProviderContainer&)> recargar) {
    const auto recargarSiSigue = recargaSegura(contenedor, std::move(recargar));
    if constexpr (std::is_void_v<T>) {
        co_await std::move(escritura);
        recargarSiSigue();
    } else {
        T resultado = co_await std::move(escritura);
        recargarSiSigue();
        co_return resultado;
    }
}
