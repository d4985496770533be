#include "screens/remitos/remitos_list_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_flotante.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "providers/remitos_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/app_scaffold.h"
#include "screens/comun/sesion_navegacion.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remito_list_item.h"
#include "sesion/usuario_actual.h"

#include <QStackedWidget>

RemitosListScreen::RemitosListScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("RemitosListScreen"));
    m_marco = new AppScaffold(this, QStringLiteral("Remitos"), AppSection::remitos);

    m_agregar = new BotonFlotante(QStringLiteral("add"), QStringLiteral("Nuevo remito"));
    connect(m_agregar, &QPushButton::clicked, this, [this] { abrir<RemitoFormScreen>(this); });
    m_marco->setBotonFlotante(m_agregar);

    m_paginas = new QStackedWidget;
    m_lista = new ListaDeFilas({}, nullptr, ListaDeFilas::Forma::llana);
    m_lista->setEspacioAlPie(BotonFlotante::kEspacioAlPie);
    m_area = new AreaRefrescable([this] { return recargar(); });
    m_area->setObjectName(QStringLiteral("lista"));
    m_area->setContenido(m_lista);
    auto* vacia = new EstadoVacio(QStringLiteral("local_shipping"), AppTheme::Color::textoSecundario,
                                  QStringLiteral("Todavía no hay remitos"));
    vacia->setObjectName(QStringLiteral("vacia"));
    m_vacia = EstadoVacio::centrado(vacia);
    m_paginas->addWidget(m_area);
    m_paginas->addWidget(m_vacia);

    m_panel = new AsyncPane(m_paginas);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_marco->setCuerpo(m_panel);
    m_panel->watch(m_ref, remitosListProvider,
                   [this](const PaginatedResponse<RemitoModel>& pagina) { render(pagina.data()); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_agregar->setVisible(puede(u, Permiso::ingresarVentas));
    });
    aplicarReglaDeSesionCerrada(this);
}

bool RemitosListScreen::vacia() const { return m_paginas->currentWidget() == m_vacia; }

void RemitosListScreen::render(const QList<RemitoModel>& remitos) {
    m_filas.clear();
    QList<QWidget*> filas;
    for (const RemitoModel& remito : remitos) {
        const QString id = remito.id;
        auto* fila = new RemitoListItem(remito, [this, id] { abrir<RemitoDetailScreen>(this, id); }, m_lista->tarjeta());
        filas << fila;
        m_filas << fila;
    }
    m_lista->setFilas(filas);
    m_paginas->setCurrentWidget(remitos.isEmpty() ? m_vacia : static_cast<QWidget*>(m_area));
}

QCoro::Task<void> RemitosListScreen::recargar() { return esperarRecarga(m_ref.refresh(remitosListProvider)); }
