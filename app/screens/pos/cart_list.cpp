/*
 * Builds the widgets for the cart's lines and reports clicks through two callbacks. The
 * constructor and setItems() both store the lines and call reconstruir(), which drops the previous
 * content whole and builds one of three things: the empty-cart text, a plain column of two-line
 * rows, or a scrolling list of one-line rows. Buttons carry the article id and quantity they were
 * built with and never touch m_items, so a click changes what is on screen only when the caller
 * answers it with setItems().
 */
#include "screens/pos/cart_list.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

// Without help text the object name ("restar") doubles as the accessible name, so an icon-only
// button is still announced. Tab focus only: a mouse click leaves the focus where it was.
QToolButton* boton(const char* nombre, const char* icono, C color, const QString& ayuda, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setIcon(iconoMaterial(QString::fromLatin1(icono), AppTheme::color(b, color), 24));
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::TabFocus);
    if (!ayuda.isEmpty()) b->setToolTip(ayuda);
    b->setAccessibleName(ayuda.isEmpty() ? QString::fromLatin1(nombre) : ayuda);
    return b;
}

// The object name is what filas() searches for, so renaming it here breaks that lookup.
QWidget* nuevaFila(const CartItem& item, QWidget* parent) {
    auto* f = new QWidget(parent);
    f->setObjectName(QStringLiteral("linea"));
    f->setProperty("articuloId", item.articulo.id);
    return f;
}

// The price goes through the same formatter as the line amount, so both are in cents.
QString precioUnitario(const CartItem& item) { return pesosPlano(item.articulo.precio) + QStringLiteral(" c/u"); }

}  // namespace

// Both callbacks must be set: the click handlers call them without a check, and an empty
// std::function throws when called.
CartList::CartList(QList<CartItem> items, AlCambiarCantidad alCambiarCantidad, AlQuitar alQuitar, bool compacto,
                   QWidget* parent)
    : QWidget(parent),
      m_items(std::move(items)),
      m_alCambiarCantidad(std::move(alCambiarCantidad)),
      m_alQuitar(std::move(alQuitar)),
      m_compacto(compacto) {
    setObjectName(QStringLiteral("CartList"));
    // Must exist before reconstruir(), which adds its content to this layout.
    m_capa = columnaSinMargenes(this);
    reconstruir();
}

void CartList::setItems(QList<CartItem> items) {
    m_items = std::move(items);
    reconstruir();
}

// Searches by object name at any depth, so it works for the plain column and for rows inside the
// scrolling area. It looks only under m_contenido, which leaves out rows of an earlier build still
// waiting to be deleted. An empty cart gives an empty list, because the empty-cart label has no
// rows under it.
QList<QWidget*> CartList::filas() const {
    QList<QWidget*> r;
    if (!m_contenido) return r;
    for (QWidget* w : m_contenido->findChildren<QWidget*>(QStringLiteral("linea"))) r << w;
    return r;
}

// Leaves m_contenido pointing at the one widget that m_capa holds, whichever of the three forms
// was built; the next call removes exactly that.
void CartList::reconstruir() {
    // The old rows go later: this runs from a click on one of their buttons.
    if (m_contenido) {
        m_capa->removeWidget(m_contenido);
        // deleteLater() acts only when control is back in the event loop; hidden now, the old
        // content is not painted over the new one meanwhile.
        m_contenido->hide();
        m_contenido->deleteLater();
        m_contenido = nullptr;
    }
    if (m_items.isEmpty()) {
        auto* vacio =
            etiquetaDeTema(kVacio, AppFonts::estilo(Texto::destacado), R::textoSecundario, this, "carritoVacio");
        vacio->setAttribute(Qt::WA_TransparentForMouseEvents);
        vacio->setAlignment(Qt::AlignCenter);
        vacio->setWordWrap(true);
        // In compact mode the caller does the scrolling, so the text takes just its own height
        // plus margins; otherwise it fills the widget and sits in its middle.
        vacio->setSizePolicy(QSizePolicy::Expanding, m_compacto ? QSizePolicy::Preferred : QSizePolicy::Expanding);
        if (m_compacto) vacio->setContentsMargins(0, Espacio::xxl, 0, Espacio::xxl);
        m_contenido = vacio;
        m_capa->addWidget(vacio);
        return;
    }

    // Made without a parent: the layout or the scrolling area below adopts it, and from then on it
    // is deleted together with m_contenido.
    auto* columna = new QWidget;
    auto* col = columnaSinMargenes(columna);
    for (int i = 0; i < m_items.size(); ++i) {
        // Dividers go between rows only: three lines get two, a single line none.
        if (i > 0) col->addWidget(divisorDeFilas(columna));
        QWidget* linea = m_compacto ? filaCompacta(m_items[i], columna) : fila(m_items[i], columna);
        // Clicks on a line's texts go to the line beneath.
        for (QLabel* l : linea->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(linea);
    }
    // Given more height than the lines need, they stay at the top.
    col->addStretch(1);
    if (m_compacto) {
        m_contenido = columna;
        m_capa->addWidget(columna);
        return;
    }
    auto* lista = areaDesplazable("lineas", Desplazamiento::vertical, this);
    // The list owns the column from here, so m_contenido points at the list and deleting it takes
    // the rows along.
    lista->setWidget(columna);
    m_contenido = lista;
    m_capa->addWidget(lista);
}

// One line: minus, quantity, plus; description and unit price; line amount and delete. No tooltips here.
QWidget* CartList::fila(const CartItem& item, QWidget* parent) {
    QWidget* f = nuevaFila(item, parent);
    auto* h = new QHBoxLayout(f);
    h->setContentsMargins(Espacio::s, Espacio::s, Espacio::s, Espacio::s);
    h->setSpacing(Espacio::m);

    h->addLayout(controlesDeCantidad(item, false, f));

    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    auto* descripcion = etiquetaDeTema(item.articulo.descripcion, AppFonts::estilo(Texto::subtitulo), R::textoPrincipal,
                                       f, "descripcion");
    descripcion->setWordWrap(true);
    textos->addWidget(descripcion);
    textos->addWidget(
        etiquetaDeTema(precioUnitario(item), AppFonts::estilo(Texto::cuerpo), R::textoSecundario, f, "precioUnitario"));
    // The stretch gives the texts all the spare width, which pushes the amount and the delete
    // button to the right edge.
    h->addLayout(textos, 1);

    h->addWidget(etiquetaDeTema(pesosPlano(item.subtotalCentavos()), AppFonts::estilo(Texto::encabezado), R::titulo, f,
                                "importe"));
    h->addWidget(botonQuitar(item, false, f));
    return f;
}

// Two lines: description and unit price; minus, quantity, plus, the amount (shrunk to fit) and delete.
QWidget* CartList::filaCompacta(const CartItem& item, QWidget* parent) {
    QWidget* f = nuevaFila(item, parent);
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    col->setSpacing(Espacio::fino);

    auto* primera = new QHBoxLayout;
    primera->setSpacing(Espacio::s);
    auto* descripcion = etiquetaDeTema(item.articulo.descripcion, AppFonts::estilo(Texto::encabezado),
                                       R::textoPrincipal, f, "descripcion");
    // One line that gives way to the price: it takes the free width and no more.
    descripcion->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    primera->addWidget(descripcion, 1);
    primera->addWidget(
        etiquetaDeTema(precioUnitario(item), AppFonts::estilo(Texto::cuerpo), R::textoSecundario, f, "precioUnitario"));
    col->addLayout(primera);

    auto* segunda = new QHBoxLayout;
    segunda->setSpacing(0);
    segunda->addLayout(controlesDeCantidad(item, true, f));
    segunda->addSpacing(Espacio::s);
    // Unit price times quantity, in cents: 150000 by 3 gives 450000.
    auto* importe = new FittedLabel(pesosPlano(item.articulo.precio * item.cantidad),
                                    AppFonts::estilo(Texto::encabezado), AppTheme::color(this, C::titulo), f);
    importe->setObjectName(QStringLiteral("importe"));
    importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    importe->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    segunda->addWidget(importe, 1);
    segunda->addWidget(botonQuitar(item, true, f));
    col->addLayout(segunda);
    return f;
}

// Minus, the quantity and plus; minus on 1 asks for 0 (the cart then drops the line).
QHBoxLayout* CartList::controlesDeCantidad(const CartItem& item, bool conAyuda, QWidget* f) {
    // Copied because `item` refers into m_items, which setItems() replaces; a handler holding the
    // reference could read a line that is gone.
    const QString id = item.articulo.id;
    const qint64 cantidad = item.cantidad;
    auto* menos =
        boton("restar", "remove_circle_outline", C::primario, conAyuda ? QStringLiteral("Restar") : QString(), f);
    auto* cant =
        etiquetaDeTema(QString::number(cantidad), AppFonts::estilo(Texto::subtitulo), R::textoPrincipal, f, "cantidad");
    cant->setAlignment(Qt::AlignCenter);
    // Numbers narrower than this keep the plus button in the same place as the quantity changes.
    cant->setMinimumWidth(24);
    auto* mas = boton("sumar", "add_circle_outline", C::primario, conAyuda ? QStringLiteral("Sumar") : QString(), f);
    // The callback gets the resulting quantity, not a difference: on a line of 3, minus sends 2
    // and plus sends 4.
    connect(menos, &QToolButton::clicked, this, [this, id, cantidad] { m_alCambiarCantidad(id, cantidad - 1); });
    connect(mas, &QToolButton::clicked, this, [this, id, cantidad] { m_alCambiarCantidad(id, cantidad + 1); });
    auto* h = new QHBoxLayout;
    h->setSpacing(0);
    h->addWidget(menos);
    h->addWidget(cant);
    h->addWidget(mas);
    return h;
}

// Only reports the id. The callback may lead straight to setItems(), and so to the removal of this
// very button during its own click, which the delayed deletion in reconstruir() allows for.
QToolButton* CartList::botonQuitar(const CartItem& item, bool conAyuda, QWidget* f) {
    auto* quitar = boton("quitar", "delete_outline", C::error, conAyuda ? QStringLiteral("Quitar") : QString(), f);
    connect(quitar, &QToolButton::clicked, this, [this, id = item.articulo.id] { m_alQuitar(id); });
    return quitar;
}
