#pragma once
// A write followed by the reload of what it changed. The reload runs whether or not the screen that sent the
// write is still shown (the pages beneath it show that data too), and only when the write succeeded, or also
// after a failure that `tambienTrasElFallo` accepts (a write that may have been applied all the same); it is
// skipped once the container is gone. The task refers to no screen, so it may run past the screen's end.
//
//   alTerminar(trasEscribir(repo.anular(id, motivo), m_ref.container(),
//                           [id](ProviderContainer& c) { c.invalidate(ventaDetailProvider(id)); }),
//              [this](const VentaModel&) { mostrarSnack(QStringLiteral("Venta anulada")); });
#include "core/state/state.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// `recargar` as a callback that may outlive its caller: it does nothing once the container is gone.
inline std::function<void()> recargaSegura(ProviderContainer& contenedor,
                                           std::function<void(ProviderContainer&)> recargar) {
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
                            std::function<void(ProviderContainer&)> recargar,
                            std::function<bool(const std::exception_ptr&)> tambienTrasElFallo = {}) {
    const auto recargarSiSigue = recargaSegura(contenedor, std::move(recargar));
    std::exception_ptr fallo;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(escritura);
        } else {
            T resultado = co_await std::move(escritura);
            recargarSiSigue();
            co_return resultado;
        }
    } catch (...) {
        fallo = std::current_exception();
    }
    if constexpr (std::is_void_v<T>) {
        if (!fallo) {
            recargarSiSigue();
            co_return;
        }
    }
    // The failure reaches the caller after the reload, so what it then shows is already being read again.
    if (tambienTrasElFallo && tambienTrasElFallo(fallo)) recargarSiSigue();
    std::rethrow_exception(fallo);
}
