#include "screens/presupuestos/presupuestos_list_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/theme/app_theme.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_flotante.h"
#include "core/widgets/estado_vacio.h"
#include "providers/presupuestos_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/vista_de_filas.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_list_item.h"
#include "screens/presupuestos/presupuestos_list_model.h"
#include "sesion/usuario_actual.h"

#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using C = AppTheme::Color;

PresupuestosListScreen::PresupuestosListScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("PresupuestosListScreen"));
    aplicarReglaDeSesionCerrada(this);
    auto* marco = new AppScaffold(this, QStringLiteral("Presupuestos"), AppSection::presupuestos);
    construirLista();
    marco->setCuerpo(m_pane);
    construirBotonNuevo(marco);

    m_pane->watch(m_ref, presupuestosListProvider,
                  [this](const PaginatedResponse<PresupuestoModel>& pagina) { render(pagina.data()); });
}

void PresupuestosListScreen::construirLista() {
    m_modelo = new PresupuestosListModel(this);
    m_filas = new PresupuestoListItem([this](const PresupuestoModel& p) { abrirPresupuesto(p); }, this);
    m_vista = new QListView;
    prepararVistaDeFilas(m_vista, m_modelo, m_filas, [this](const QModelIndex& i) {
        if (const PresupuestoModel* p = m_modelo->presupuesto(i)) m_filas->tocar(*p);
    });

    // The pull refreshes only over a list with rows.
    m_area = new AreaRefrescable([this] {
        m_ref.invalidate(presupuestosListProvider);
        return esperarRecarga(m_ref.read(presupuestosListProvider.future()));
    });
    m_area->setObjectName(QStringLiteral("area"));
    auto* conPie = new QWidget;
    auto* col = new QVBoxLayout(conPie);
    col->setContentsMargins(0, 0, 0, BotonFlotante::kEspacioAlPie);  // the last row stays clear of the button
    col->addWidget(m_vista);
    m_area->setContenido(conPie);

    m_vacio = new EstadoVacio(QStringLiteral("request_quote"), C::textoSecundario, QStringLiteral("Todavía no hay presupuestos"));
    m_vacio->setObjectName(QStringLiteral("vacio"));
    m_datos = new QStackedWidget;
    m_datos->addWidget(m_area);
    m_datos->addWidget(EstadoVacio::centrado(m_vacio));
    m_pane = new AsyncPane(m_datos);
}

void PresupuestosListScreen::construirBotonNuevo(AppScaffold* marco) {
    auto* nuevo = BotonFlotante::extendido(QStringLiteral("add"), QStringLiteral("Nuevo presupuesto"), "nuevoPresupuesto");
    m_nuevo = nuevo;
    connect(nuevo, &QPushButton::clicked, this, [this] { nuevoPresupuesto(); });
    marco->setBotonFlotante(nuevo);
    m_ref.watch(usuarioActualProvider,
                [this](const std::optional<UserModel>& u) { m_nuevo->setVisible(puede(u, Permiso::ingresarVentas)); });
}

void PresupuestosListScreen::render(const QList<PresupuestoModel>& presupuestos) {
    m_modelo->setPresupuestos(presupuestos);
    m_datos->setCurrentIndex(presupuestos.isEmpty() ? 1 : 0);
}

void PresupuestosListScreen::abrirPresupuesto(const PresupuestoModel& presupuesto) {
    abrirYRecargar(this, new PresupuestoDetailScreen(presupuesto.id),
                   [this] { m_ref.invalidate(presupuestosListProvider); });
}

void PresupuestosListScreen::nuevoPresupuesto() {
    AppNavigator* nav = navegador();
    if (!nav) return;
    alTerminar(nav->pushFor<PresupuestoModel>(new PresupuestoFormScreen()),
               [this](const std::optional<PresupuestoModel>& guardado) {
                   if (guardado) abrirPresupuesto(*guardado);
               });
}
