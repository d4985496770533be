#include "screens/compras/compras_list_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_flotante.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "providers/compras_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/app_scaffold.h"
#include "screens/comun/compra_list_item.h"
#include "screens/comun/sesion_navegacion.h"
#include "screens/secciones.h"
#include "screens/compras/compra_form_screen.h"
#include "sesion/usuario_actual.h"

#include <QFrame>
#include <QStackedWidget>

ComprasListScreen::ComprasListScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ComprasListScreen"));
    m_marco = new AppScaffold(this, QStringLiteral("Compras"), AppSection::compras);

    m_agregar = new BotonFlotante(QStringLiteral("add"), QStringLiteral("Nueva compra"));
    connect(m_agregar, &QPushButton::clicked, this, [this] { abrir<CompraFormScreen>(this); });
    m_marco->setBotonFlotante(m_agregar);

    m_paginas = new QStackedWidget;
    m_lista = new ListaDeFilas({}, nullptr, ListaDeFilas::Forma::llana);
    m_lista->setEspacioAlPie(BotonFlotante::kEspacioAlPie);
    m_area = new AreaRefrescable([this] { return recargar(); });
    m_area->setObjectName(QStringLiteral("lista"));
    m_area->setContenido(m_lista);
    auto* vacia = new EstadoVacio(QStringLiteral("shopping_cart"), AppTheme::Color::textoSecundario,
                                  QStringLiteral("Todavía no hay compras registradas"));
    vacia->setObjectName(QStringLiteral("vacia"));
    m_vacia = EstadoVacio::centrado(vacia);
    m_paginas->addWidget(m_area);
    m_paginas->addWidget(m_vacia);

    m_panel = new AsyncPane(m_paginas);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_marco->setCuerpo(m_panel);
    m_panel->watch(m_ref, comprasListProvider,
                   [this](const PaginatedResponse<CompraModel>& pagina) { render(pagina.data()); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_agregar->setVisible(puede(u, Permiso::ingresarCompras));
    });
    aplicarReglaDeSesionCerrada(this);
}

bool ComprasListScreen::vacia() const { return m_paginas->currentWidget() == m_vacia; }

void ComprasListScreen::render(const QList<CompraModel>& compras) {
    m_filas.clear();
    QList<QWidget*> filas;
    for (const CompraModel& compra : compras) {
        const QString id = compra.id;
        auto* fila = new CompraListItem(compra, [this, id] { abrir(this, DetalleDeCompra{id}); }, m_lista->tarjeta());
        filas << fila;
        m_filas << fila;
    }
    m_lista->setFilas(filas);
    m_paginas->setCurrentWidget(compras.isEmpty() ? m_vacia : static_cast<QWidget*>(m_area));
}

QCoro::Task<void> ComprasListScreen::recargar() {
    // The pull waits for the reloaded first page; a failure shows as the page's error text.
    return esperarRecarga(m_ref.refresh(comprasListProvider));
}
