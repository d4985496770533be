/*
 * Sets up the shared list page for credit notes. The constructor hands the base its texts and
 * section, with no permission for adding, then ties the list to its provider through a factory
 * that makes one row per note.
 */
#include "screens/notas_credito/notas_credito_list_screen.h"

#include "providers/notas_credito_providers.h"
#include "screens/notas_credito/nota_credito_list_item.h"

NotasCreditoListScreen::NotasCreditoListScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("NotasCreditoListScreen"),
                     .titulo = QStringLiteral("Notas de crédito"),
                     .seccion = AppSection::notasCredito,
                     .permisoParaAgregar = std::nullopt,
                     .pista = std::nullopt,
                     .textoVacio = QStringLiteral("Todavía no hay notas de crédito"),
                     .iconoVacio = QStringLiteral("inbox"),
                     .textoAgregar = {}},
                    parent) {
    // Each row gets the parent handed in, so Qt deletes it along with that parent.
    mostrarLista(notasCreditoListProvider,
                 [](const NotaCreditoModel& nota, QWidget* padre) { return new NotaCreditoListItem(nota, padre); });
    // The pull waits for the reloaded first page; a failure shows as the page's error text.
    setRecarga([this] { return esperarRecarga(ref().refresh(notasCreditoListProvider)); });
}
