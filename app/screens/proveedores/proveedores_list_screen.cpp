/*
 * Ties the search box, the supplier filter and the list together. Typed text goes to the filter's
 * notifier, the list provider follows the filter, and its suppliers come back here as rows. The
 * pages opened from the list are given a callback that invalidates the list provider, so edits
 * made there reach the rows.
 */
#include "screens/proveedores/proveedores_list_screen.h"

#include "core/widgets/campo_de_busqueda.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/proveedores/proveedor_list_item.h"

ProveedoresListScreen::ProveedoresListScreen(QWidget* parent)
    : RegistroDeTerceros({.objectName = QStringLiteral("ProveedoresListScreen"),
                          .titulo = QStringLiteral("Proveedores"),
                          .seccion = AppSection::proveedores,
                          .permisoParaAgregar = Permiso::modificarProveedores,
                          .pista = QStringLiteral("Buscar por nombre..."),
                          .textoVacio = QStringLiteral("No se encontraron proveedores"),
                          .iconoVacio = QStringLiteral("local_shipping"),
                          .textoAgregar = QStringLiteral("Nuevo proveedor")},
                         parent) {
    // The box starts empty, so the list does too: a search left from an earlier visit would filter it unseen.
    if (!ref().read(proveedorFiltrosProvider).search.value_or(QString()).isEmpty())
        ref().read(proveedorFiltrosProvider.notifier()).buscar(std::nullopt);
    // Every change is the filter's text at once: the list provider follows it and drops older answers.
    connect(busqueda(), &QLineEdit::textChanged, this,
            [this](const QString& texto) { ref().read(proveedorFiltrosProvider.notifier()).buscar(texto); });
    mostrarLista(proveedoresListProvider, [this](const ProveedorModel& p, QWidget* padre) -> FilaDeTercero* {
        // The callback carries its own copy of the id, since the row outlives this reference to
        // the supplier.
        return new ProveedorListItem(
            p, [this, id = p.id] { abrirProveedor(id); }, padre);
    });
}

// The list is invalidated here too, although the form does so after a save: this covers whatever
// way the form was left.
void ProveedoresListScreen::abrirNuevo() {
    abrirYRecargar(this, new ProveedorFormScreen, [this] { ref().invalidate(proveedoresListProvider); });
}

// The detail page can lead to an edit of the name or the active flag, both shown in the row, hence
// the reload.
void ProveedoresListScreen::abrirProveedor(const QString& id) {
    abrirYRecargar(this, new ProveedorDetailScreen(id), [this] { ref().invalidate(proveedoresListProvider); });
}
