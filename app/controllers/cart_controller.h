#pragma once
// The cart of the point of sale: one line per article, in the order of first addition. It lives as long as the
// application (leaving the point of sale and coming back shows the same cart) and is never stored; the end of
// the session empties it.
//
// Every change sets a new list, also one that leaves the content as it was, so watchers always hear of it.
// The ids of the sale being charged (ventaEnCursoProvider) belong to the lines: a change of them forgets the ids.
#include "core/platform/audio_player.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/cart_item.h"

#include <QList>
#include <QString>

#include <memory>

class CartNotifier : public Notifier<QList<CartItem>> {
public:
    static inline const QString kSonidoAgregar = QStringLiteral("audio/beep.wav");

    // The player of the addition sound belongs to the notifier and goes with it when the provider is disposed;
    // without one, the platform's player.
    explicit CartNotifier(std::shared_ptr<AudioPlayer> player = nullptr);

    // The empty cart.
    QList<CartItem> build(Ref& ref) override;

    // One unit more: plays the sound (without waiting for it; a failure to play leaves the cart alone), then
    // raises the quantity of the article's line, which keeps its place and its first record, or appends a new
    // line of quantity 1.
    void agregar(const ArticuloModel& articulo);
    // A quantity of 0 or less removes the line; otherwise the line gets the new quantity in its place.
    void actualizarCantidad(const QString& articuloId, qint64 cantidad);
    // Removes every line of the article.
    void quitar(const QString& articuloId);
    // Removes every line.
    void vaciar();

private:
    std::shared_ptr<AudioPlayer> m_player;
};

inline const auto cartProvider = NotifierProvider<CartNotifier>().named(QStringLiteral("cart"));

// The cart's total in cents: the sum of price in effect x quantity (0 when empty).
inline const auto cartTotalProvider = Provider<qint64>([](Ref& ref) {
                                          qint64 total = 0;
                                          for (const CartItem& linea : ref.watch(cartProvider))
                                              total += linea.subtotalCentavos();
                                          return total;
                                      }).named(QStringLiteral("cartTotal"));
