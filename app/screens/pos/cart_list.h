#pragma once
// The lines of the point-of-sale cart: minus and plus buttons, the quantity, the amount and a delete button
// per line. It keeps no state: the caller owns the lines and hands the new ones in (setItems) whenever the
// cart changes. No upper limit and no stock check.
#include "models/cart_item.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

class CartList : public QWidget {
    Q_OBJECT
public:
    using AlCambiarCantidad = std::function<void(const QString& articuloId, qint64 cantidad)>;
    using AlQuitar = std::function<void(const QString& articuloId)>;

    static inline const QString kVacio = QStringLiteral("Buscá un artículo para empezar la venta.");

    // `compacto`: rows of two lines in a plain column that the caller puts in its own scrolling area;
    // otherwise a scrolling list of one-line rows.
    CartList(QList<CartItem> items, AlCambiarCantidad alCambiarCantidad, AlQuitar alQuitar, bool compacto = false,
             QWidget* parent = nullptr);

    void setItems(QList<CartItem> items);
    const QList<CartItem>& items() const { return m_items; }
    bool compacto() const { return m_compacto; }

    // The rows, in the cart's order (object name "linea", property "articuloId").
    QList<QWidget*> filas() const;

private:
    void reconstruir();
    QWidget* fila(const CartItem& item, QWidget* parent);
    QWidget* filaCompacta(const CartItem& item, QWidget* parent);
    QHBoxLayout* controlesDeCantidad(const CartItem& item, bool conAyuda, QWidget* fila);
    QToolButton* botonQuitar(const CartItem& item, bool conAyuda, QWidget* fila);

    QList<CartItem> m_items;
    AlCambiarCantidad m_alCambiarCantidad;
    AlQuitar m_alQuitar;
    bool m_compacto;
    QVBoxLayout* m_capa;
    QWidget* m_contenido = nullptr;
};
