#include "screens/clientes/clientes_list_screen.h"

#include "core/widgets/campo_de_busqueda.h"
#include "providers/clientes_providers.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/clientes/cliente_list_item.h"
#include "screens/comun/abrir_pagina.h"

ClientesListScreen::ClientesListScreen(QWidget* parent)
    : RegistroDeTerceros({.objectName = QStringLiteral("ClientesListScreen"),
                          .titulo = QStringLiteral("Clientes"),
                          .seccion = AppSection::clientes,
                          .permisoParaAgregar = Permiso::modificarClientes,
                          .pista = QStringLiteral("Buscar por nombre o DNI/CUIT..."),
                          .textoVacio = QStringLiteral("No se encontraron clientes"),
                          .iconoVacio = QStringLiteral("people"),
                          .textoAgregar = QStringLiteral("Nuevo cliente")},
                         parent) {
    // The box starts empty, so the list does too: a search left from an earlier visit would filter it unseen.
    if (!ref().read(clienteFiltersProvider).search.value_or(QString()).isEmpty())
        ref().read(clienteFiltersProvider.notifier()).setSearch(std::nullopt);
    // Every change is the filter's text at once: the list provider follows it and drops older answers.
    connect(busqueda(), &QLineEdit::textChanged, this,
            [this](const QString& texto) { ref().read(clienteFiltersProvider.notifier()).setSearch(texto); });
    mostrarLista(clientesListProvider, [this](const ClienteModel& c, QWidget* padre) -> FilaDeTercero* {
        return new ClienteListItem(
            c, [this, id = c.id] { abrirCliente(id); }, padre);
    });
}

void ClientesListScreen::abrirNuevo() {
    abrirYRecargar(this, new ClienteFormScreen, [this] { ref().invalidate(clientesListProvider); });
}

void ClientesListScreen::abrirCliente(const QString& id) {
    abrirYRecargar(this, new ClienteDetailScreen(id), [this] { ref().invalidate(clientesListProvider); });
}
