/*
 * Keeps the cart by copying the list, editing the copy and publishing it whole with setState.
 * Additions to an existing line go through actualizarCantidad, and quantities that reach zero go
 * on to quitar, so each path publishes once.
 */
#include "controllers/cart_controller.h"

#include "core/async/lanzar.h"

#include <utility>

namespace {

// Holds the player for as long as the sound takes to start, even if the cart goes meanwhile.
QCoro::Task<void> reproducir(std::shared_ptr<AudioPlayer> player, QString sonido) {
    co_await player->play(std::move(sonido));
}

}  // namespace

CartNotifier::CartNotifier(std::shared_ptr<AudioPlayer> player)
    : m_player(player ? std::move(player) : std::make_shared<PlatformAudioPlayer>()) {}

QList<CartItem> CartNotifier::build(Ref&) { return {}; }

void CartNotifier::agregar(const ArticuloModel& articulo) {
    lanzar(reproducir(m_player, kSonidoAgregar), QStringLiteral("No se pudo reproducir el sonido del carrito"));

    QList<CartItem> carrito = state();
    for (const CartItem& linea : carrito) {
        if (linea.articulo.id == articulo.id) {
            // A line of 2 becomes 3 here. The return matters: actualizarCantidad has already
            // published the change, and going on would append a second line for the same article.
            actualizarCantidad(articulo.id, linea.cantidad + 1);
            return;
        }
    }
    carrito.append(CartItem{articulo, 1});
    setState(std::move(carrito));
}

void CartNotifier::actualizarCantidad(const QString& articuloId, qint64 cantidad) {
    if (cantidad <= 0) {
        quitar(articuloId);
        return;
    }
    QList<CartItem> carrito = state();
    for (CartItem& linea : carrito) {
        // An id without a line matches nothing here: no line is created for it.
        if (linea.articulo.id == articuloId) linea.cantidad = cantidad;
    }
    setState(std::move(carrito));
}

void CartNotifier::quitar(const QString& articuloId) {
    QList<CartItem> carrito = state();
    carrito.removeIf([&](const CartItem& linea) { return linea.articulo.id == articuloId; });
    setState(std::move(carrito));
}

void CartNotifier::vaciar() { setState({}); }
