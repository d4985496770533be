/*
 * Connects the quotes provider to a painted list and opens the pages reached from it. Each page of
 * data from the provider replaces the model's rows. A click goes from the view's index to the
 * quote in the model, then through the delegate's tocar() to abrirPresupuesto(). A quote saved in
 * the form takes that same last step.
 */
#include "screens/presupuestos/presupuestos_list_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/widgets/boton_flotante.h"
#include "providers/presupuestos_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_list_item.h"
#include "screens/presupuestos/presupuestos_list_model.h"

#include <QListView>
#include <QVBoxLayout>

PresupuestosListScreen::PresupuestosListScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("PresupuestosListScreen"),
                     .titulo = QStringLiteral("Presupuestos"),
                     .seccion = AppSection::presupuestos,
                     .permisoParaAgregar = Permiso::ingresarVentas,
                     .textoVacio = QStringLiteral("Todavía no hay presupuestos"),
                     .iconoVacio = QStringLiteral("request_quote"),
                     .textoAgregar = QStringLiteral("Nuevo presupuesto"),
                     .agregarExtendido = "nuevoPresupuesto"},
                    parent) {
    m_modelo = new PresupuestosListModel(this);
    m_filas = new PresupuestoListItem([this](const PresupuestoModel& p) { abrirPresupuesto(p); }, this);
    m_vista = new QListView;
    auto* conPie = new QWidget;
    auto* col = new QVBoxLayout(conPie);
    col->setContentsMargins(0, 0, 0, BotonFlotante::kEspacioAlPie);  // the last row stays clear of the button
    col->addWidget(m_vista);
    mostrarVista(
        m_vista, m_modelo, m_filas,
        [this](const QModelIndex& i) {
            // The lookup gives null for an index outside the current rows, and the click then does
            // nothing.
            if (const PresupuestoModel* p = m_modelo->presupuesto(i)) m_filas->tocar(*p);
        },
        conPie);
    mostrar(presupuestosListProvider,
            [this](const PaginatedResponse<PresupuestoModel>& pagina) { m_modelo->setPresupuestos(pagina.data()); });
}

void PresupuestosListScreen::abrirPresupuesto(const PresupuestoModel& presupuesto) {
    // Only the id goes to the new page and the callback does not capture the quote: the reference
    // may point into the model's list, which a reload replaces.
    abrirYRecargar(this, new PresupuestoDetailScreen(presupuesto.id),
                   [this] { ref().invalidate(presupuestosListProvider); });
}

void PresupuestosListScreen::abrirNuevo() {
    AppNavigator* nav = navegador();
    // Checked before the form is created, so no page is left without an owner.
    if (!nav) return;
    alTerminar(nav->pushFor<PresupuestoModel>(new PresupuestoFormScreen()),
               [this](const std::optional<PresupuestoModel>& guardado) {
                   // Empty when the form ended without a saved quote; the list then stays as it
                   // is.
                   if (guardado) abrirPresupuesto(*guardado);
               });
}
