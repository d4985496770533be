/*
 * Lists the purchases of comprasListProvider and opens the detail of a tapped one or the form of a
 * new one. Both ways go through abrirYRecargar, which invalidates the provider when the opened
 * page closes, so the list is read again.
 */
#include "screens/compras/compras_list_screen.h"

#include "providers/compras_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/compra_list_item.h"
#include "screens/compras/compra_form_screen.h"

ComprasListScreen::ComprasListScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("ComprasListScreen"),
                     .titulo = QStringLiteral("Compras"),
                     .seccion = AppSection::compras,
                     .permisoParaAgregar = Permiso::ingresarCompras,
                     .pista = std::nullopt,
                     .textoVacio = QStringLiteral("Todavía no hay compras registradas"),
                     .iconoVacio = QStringLiteral("shopping_cart"),
                     .textoAgregar = QStringLiteral("Nueva compra")},
                    parent) {
    mostrarLista(comprasListProvider, [this](const CompraModel& compra, QWidget* padre) {
        return new CompraListItem(
            compra,
            [this, id = compra.id] {
                abrirYRecargar(this, crearPagina(DetalleDeCompra{id}),
                               [this] { ref().invalidate(comprasListProvider); });
            },
            padre);
    });
}

QList<CompraListItem*> ComprasListScreen::filas() const {
    QList<CompraListItem*> r;
    // The cast is unchecked and holds because the builder given to mostrarLista makes only
    // CompraListItem rows; another row type there would break it.
    for (QWidget* f : filasDeLaLista()) r << static_cast<CompraListItem*>(f);
    return r;
}

void ComprasListScreen::abrirNuevo() {
    abrirYRecargar(this, new CompraFormScreen, [this] { ref().invalidate(comprasListProvider); });
}
