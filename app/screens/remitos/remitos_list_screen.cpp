/*
 * Fills the generic list page with delivery notes: the constructor gives PaginaDeLista its texts,
 * icon and permission, plus a builder that makes one row per model. Opening a note or the new-note
 * form also hands over a callback that invalidates remitosListProvider, so the list does not stay
 * on old data.
 */
#include "screens/remitos/remitos_list_screen.h"

#include "providers/remitos_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remito_list_item.h"

RemitosListScreen::RemitosListScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("RemitosListScreen"),
                     .titulo = QStringLiteral("Remitos"),
                     .seccion = AppSection::remitos,
                     .permisoParaAgregar = Permiso::ingresarVentas,
                     .pista = std::nullopt,
                     .textoVacio = QStringLiteral("Todavía no hay remitos"),
                     .iconoVacio = QStringLiteral("local_shipping"),
                     .textoAgregar = QStringLiteral("Nuevo remito")},
                    parent) {
    mostrarLista(remitosListProvider, [this](const RemitoModel& remito, QWidget* padre) {
        return new RemitoListItem(
            remito,
            [this, id = remito.id] {
                abrirYRecargar(this, new RemitoDetailScreen(id), [this] { ref().invalidate(remitosListProvider); });
            },
            padre);
    });
}

QList<RemitoListItem*> RemitosListScreen::filas() const {
    QList<RemitoListItem*> r;
    // The cast is unchecked: it holds because the builder given to mostrarLista creates nothing
    // but RemitoListItem rows.
    for (QWidget* f : filasDeLaLista()) r << static_cast<RemitoListItem*>(f);
    return r;
}

void RemitosListScreen::abrirNuevo() {
    abrirYRecargar(this, new RemitoFormScreen, [this] { ref().invalidate(remitosListProvider); });
}
